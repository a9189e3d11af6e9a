#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <unistd.h>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QWindow>

#include "ViewFixture.h"
#include "terminal/TerminalRace.h"

namespace {

using TerminalRaceAsWindow = ViewFixture;

// "--race K" in this process, on a pipe, with the fixture's clock.
std::string TerminalBoard(int racer)
{
    std::string program = "tekrumpalvo", option = "--race", car = std::to_string(racer);
    char* argv[] = {program.data(), option.data(), car.data(), nullptr};
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ(RaceInTerminal(3, argv, 1, TerminalStreams{-1, out[1], out[1]}), 0);
    std::setlocale(LC_CTYPE, locale.c_str());
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    return text;
}

}  // namespace

// Guards against a terminal race seeded or started otherwise than the
// window's: for the same second, key K in the window and "--race K" end in
// the same board, read by the window's screen-reader text and printed by the
// terminal race, line for line.
TEST_F(TerminalRaceAsWindow, TheSameSecondAndCarGiveTheWindowsBoard)
{
    for (int racer = 1; racer <= 6; ++racer) {
        SCOPED_TRACE(racer);
        m_seconds = 1700000000 + 37 * racer;
        QTest::keyClick(H().TopWindow(), static_cast<Qt::Key>(Qt::Key_0 + racer));
        ASSERT_TRUE(RunToTheEnd());
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(H().ViewWidget());
        ASSERT_NE(reading, nullptr);
        const std::string window = (reading->text(QAccessible::Name) + "\n" +
                                    reading->text(QAccessible::Description) + "\n")
                                       .toStdString();
        EXPECT_EQ(TerminalBoard(racer), window);
    }
}
