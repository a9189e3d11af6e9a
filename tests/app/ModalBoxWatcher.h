#pragma once

// While it lives, every modal box that comes up is recorded and closed, so
// that a test never waits for a person. A test may act while the box is up.

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

struct SeenBox {
    QString title;
    QString text;                          // a message box's text, else empty
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool isMessageBox = false;
    bool ownedByMainWindow = false;        // modal to the program's main window
};

class ModalBoxWatcher {
public:
    explicit ModalBoxWatcher(std::function<void(QWidget*)> whileUp = {});
    ~ModalBoxWatcher();
    ModalBoxWatcher(const ModalBoxWatcher&) = delete;
    ModalBoxWatcher& operator=(const ModalBoxWatcher&) = delete;

    const std::vector<SeenBox>& Seen() const { return m_seen; }

private:
    void Look();

    std::function<void(QWidget*)> m_whileUp;
    std::vector<SeenBox> m_seen;
    QTimer m_timer;
};
