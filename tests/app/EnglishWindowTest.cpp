/*
 * Starts the program for an English reader and compares the window's menu, flattened to a list of
 * texts, and the About box, read by a callback while it is open.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "AppHarness.h"
#include "app/CMainFrame.h"
#include "platform/FrameworkIds.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ProgramLanguage.h"

namespace {

// Puts each title before its own items, so a File menu with one item gives "&File", "E&xit";
// without a menu bar the list stays empty and the comparison fails.
QStringList MenuTexts(QWidget* frame)
{
    QStringList texts;
    const QMenuBar* bar = frame->findChild<QMenuBar*>();
    if (!bar)
        return texts;
    for (QAction* title : bar->actions()) {
        texts << title->text();
        if (QMenu* menu = title->menu())
            for (QAction* item : menu->actions())
                texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return texts;
}

}  // namespace

// Guards the English reader's window: the menu in English with its letters and
// the shortcut label, the About box captioned in English, and the window's size
// and caption those of the Japanese window.
TEST(EnglishWindow, MenuAndAboutBoxAreEnglishInTheSameWindow)
{
    // Declared before the harness, so the language is set first and is restored only after the
    // harness is gone.
    const ProgramLanguageFor english(TextLanguage::English);
    AppHarness h;
    QWidget* frame = h.FrameWidget();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameGeometry().size(), QSize(800, 230));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("TekRumPalvo"));
    EXPECT_EQ(MenuTexts(frame),
              (QStringList{"&File", "E&xit", "&Help", "&Help\tF1", "-", "&About TekRumPalvo..."}));

    QString caption;
    QStringList texts;
    // Must exist before the command is routed, since the box is read and dismissed from here.
    const modal::OnNext driver([&](QWidget* box) {
        caption = box->windowTitle();
        // A label showing a pixmap has no text and would add an empty entry to the list.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->pixmap().isNull())
                texts << label->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    h.Frame()->RouteCommand(ID_APP_ABOUT);
    AppHarness::Settle();
    EXPECT_EQ(caption, QStringLiteral("About TekRumPalvo"));
    EXPECT_EQ(texts, (QStringList{"TekRumPalvo Version 1.0", "Copyright (C) 2026"}));
}
