#pragma once

// What the start-up, profile and document tests share: a clean profile for
// each test, a folder for document files, reading the profile back, and the
// Open and Save commands driven through their dialogs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class AppHarness;

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString CompanyFolder();
    static QString ProfilePath();
    static bool ProfileExists();
    // The profile's groups and one group's keys, as stored.
    static QStringList ProfileGroups();
    static QStringList ProfileKeys(const QString& group);
    // A value as the program reads it (bytes); nullopt when it is not there.
    static std::optional<std::string> ProfileValue(const char* section, const char* entry);
    static void WriteProfile(const QByteArray& content);
    static void RemoveProfile();

    // A file in the test's own folder, with the given content.
    QString MakeDocument(const QString& name, const QByteArray& content = {}) const;
    QString DocumentPath(const QString& name) const;
    static QByteArray ReadFile(const QString& path);
    static std::string Bytes(const QString& path);

    // Ctrl+O's command with the dialog answered by `path`; false when no
    // dialog came.
    static bool OpenThroughDialog(AppHarness& h, const QString& path);

    QTemporaryDir m_documents;
};
