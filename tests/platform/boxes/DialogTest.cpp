#include <gtest/gtest.h>

#include <vector>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/CDataExchange.h"
#include "platform/CDialog.h"
#include "platform/boxes/DialogFont.h"
#include "platform/boxes/DialogWidget.h"
#include "platform/ResourceLookup.h"
#include "res/resource.h"
#include "tests/support/ModalDriver.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace {

// A dialog that records its data exchanges and can refuse to be cancelled.
class RecordingDialog : public CDialog {
public:
    RecordingDialog() : CDialog(IDD_ABOUTBOX) {}
    std::vector<BOOL> exchanges;
    bool refuseCancel = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override { exchanges.push_back(pDX->m_bSaveAndValidate); }
    void OnCancel() override
    {
        if (!refuseCancel)
            CDialog::OnCancel();
    }
};

QPushButton* OkButton(QWidget* box) { return box->findChild<QPushButton*>(); }

}  // namespace

// Every way of closing the box ends it through OK or Cancel, each with its
// result; only OK takes the controls' data.
TEST(Dialog, EachWayOfClosingGivesItsResult)
{
    struct Case {
        const char* how;
        void (*close)(QWidget* box);
        INT_PTR result;
        bool saved;
    };
    const Case cases[] = {
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }, IDOK, true},
        {"keypad Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Enter); }, IDOK, true},
        {"OK click", [](QWidget* box) { QTest::mouseClick(OkButton(box), Qt::LeftButton); }, IDOK,
         true},
        {"Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }, IDCANCEL, false},
        // The close box and the window system's Alt+F4 both arrive as a close request.
        {"close box", [](QWidget* box) { box->close(); }, IDCANCEL, false},
    };
    for (const Case& c : cases) {
        RecordingDialog dialog;
        const modal::OnNext driver([&](QWidget* box) { c.close(box); });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.how;
        EXPECT_TRUE(driver.Ran()) << c.how;
        // Filled when opened; read back only by OK.
        const std::vector<BOOL> expected =
            c.saved ? std::vector<BOOL>{FALSE, TRUE} : std::vector<BOOL>{FALSE};
        EXPECT_EQ(dialog.exchanges, expected) << c.how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.how;
    }
}

// Esc asks the dialog; one whose OnCancel does not end it stays open.
TEST(Dialog, CancelGoesThroughTheDialogsHandler)
{
    RecordingDialog dialog;
    dialog.refuseCancel = true;
    bool stayed = false;
    const modal::OnNext driver([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        stayed = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
}

// A template that does not exist: -1 and nothing shown.
TEST(Dialog, MissingTemplateGivesMinusOne)
{
    CDialog dialog(4242);
    const modal::OnNext driver([](QWidget* box) { box->close(); }, nullptr, 200);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(driver.Ran());
}

// The box is laid out in dialog units of its font: the template's face is
// not installed, so an installed Japanese Gothic face at 9 pt (12 px) takes
// its place, and every size follows from that font's metrics.
TEST(Dialog, LayoutFollowsTheDialogFont)
{
    const DialogResource* resource = FindDialogResource(IDD_ABOUTBOX);
    ASSERT_NE(resource, nullptr);
    const QFont font = DialogFont(resource->fontFace, resource->pointSize);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(QFontDatabase::families().contains(QFontInfo(font).family()));
    // It must hold the caption's kana and kanji itself, not borrow them.
    const QFontMetrics metrics(font);
    for (const char32_t c : {U'ﾊ', U'ﾞ', U'情', U'報', U'の'})
        EXPECT_TRUE(metrics.inFontUcs4(c)) << QFontInfo(font).family().toStdString();

    DialogWidget box(*resource, nullptr, nullptr);
    const DialogBaseUnits units = box.BaseUnits();
    ASSERT_GT(units.x, 0);
    ASSERT_GT(units.y, 0);
    EXPECT_EQ(box.size(), QSize(units.ToPixelsX(235), units.ToPixelsY(55)));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("TekRumPalvoのﾊﾞｰｼﾞｮﾝ情報"));

    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    // The icon takes its own 32 x 32 size at the template's corner.
    EXPECT_EQ(labels[0]->geometry(), QRect(units.ToPixels(11, 17), QSize(32, 32)));
    EXPECT_FALSE(labels[0]->pixmap().isNull());
    EXPECT_EQ(labels[1]->text(), QStringLiteral("TekRumPalvo Version 1.0"));
    // A text control is at least one of the toolkit's lines high, so that no
    // descender is cut where the face's cell is shorter than that line.
    const int line = std::max(units.ToPixelsY(8), QFontMetrics(box.font()).height());
    EXPECT_EQ(labels[1]->geometry(), QRect(units.ToPixels(40, 10), QSize(units.ToPixelsX(119), line)));
    EXPECT_EQ(labels[2]->geometry(), QRect(units.ToPixels(40, 25), QSize(units.ToPixelsX(119), line)));

    QPushButton* ok = box.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), units.ToPixels(178, 7, 50, 14));
    // The button is the one tab stop.
    EXPECT_EQ(box.FirstTabStop(), ok);
    for (QLabel* label : labels)
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

// The font the About box stands in for the template's face with, as Debian's
// fonts-ipafont-gothic installs it.
constexpr const char* IpaPGothicFile = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// Where the template's face is missing, IPAPGothic (made to its metrics)
// takes its place, and the box's dialog units are what that face's own
// tables give at 9 points (12 px), read here with FreeType: the average
// width of the 52 Latin letters across, the cell (ascent plus descent) down.
// Guards against a cell measured as the toolkit rounds it, a pixel too tall,
// and against a fallback to a face of other metrics.
TEST(Dialog, IpaPGothicGivesTheBoxItsDesignedUnits)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, IpaPGothicFile, 0, &face), 0)
        << IpaPGothicFile << " missing: scripts/install-deps installs fonts-ipafont-gothic";
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    ASSERT_NE(hhea, nullptr);
    const long em = face->units_per_EM;
    constexpr long pixels = 12;  // 9 points at 96 dpi
    const long cell = ((hhea->Ascender - hhea->Descender) * pixels * 2 + em) / (2 * em);
    long advances = 0;
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; *c; ++c) {
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(*c)),
                                FT_LOAD_NO_SCALE), 0);
        advances += face->glyph->metrics.horiAdvance;
    }
    const long letters = (advances * pixels * 2 + em) / (2 * em);
    const long average = (letters / 26 + 1) / 2;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // What the face was made to: a 9-point cell of 12 px.
    EXPECT_EQ(cell, 12);

    const DialogResource* resource = FindDialogResource(IDD_ABOUTBOX);
    ASSERT_NE(resource, nullptr);
    const QFont font = DialogFont(resource->fontFace, resource->pointSize);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
    DialogWidget box(*resource, nullptr, nullptr);
    EXPECT_EQ(box.BaseUnits().x, average);
    EXPECT_EQ(box.BaseUnits().y, cell);
    // 235 x 55 units, rounded to the nearest pixel.
    const QSize client(static_cast<int>((235 * average * 2 + 4) / 8),
                       static_cast<int>((55 * cell * 2 + 8) / 16));
    EXPECT_EQ(box.size(), client);
    EXPECT_EQ(client, QSize(411, 83));
}

// Dialog units: a quarter of the average width across, an eighth of the
// height down, rounded to the nearest pixel.
TEST(Dialog, DialogUnitsRoundToTheNearestPixel)
{
    const DialogBaseUnits units{6, 13};
    EXPECT_EQ(units.ToPixelsX(235), 353);  // 352.5 rounds up
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsY(55), 89);  // 89.375
    EXPECT_EQ(units.ToPixelsY(0), 0);
}

// Static texts: with SS_NOPREFIX an ampersand is shown as it stands; without
// it, "&&" is one ampersand and a single "&" marks a mnemonic and is not shown.
TEST(Dialog, AmpersandsInStaticTexts)
{
    const DialogControlResource controls[] = {
        {DialogControlKind::Static, IDC_STATIC, u"R&&D &Tools", 0, 0, 0, 100, 8,
         WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
        {DialogControlKind::Static, IDC_STATIC, u"R&&D &Tools", 0, 0, 10, 100, 8,
         WS_CHILD | WS_VISIBLE | SS_LEFT},
    };
    const DialogResource resource{1, WS_POPUP | WS_CAPTION, 0, 0, 0, 120, 30, u"t", 9,
                                  u"ＭＳ Ｐゴシック", controls};
    DialogWidget box(resource, nullptr, nullptr);
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("R&&D &Tools"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("R&D Tools"));
}

// The box opens with the focus on its only tab stop, the OK button, so that
// Enter and Space press it.
TEST(Dialog, OpensWithTheFocusOnOk)
{
    CDialog dialog(IDD_ABOUTBOX);
    QWidget* focus = nullptr;
    QWidget* ok = nullptr;
    const modal::OnNext driver([&](QWidget* box) {
        modal::WaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000);
        focus = QApplication::focusWidget();
        ok = OkButton(box);
        QTest::keyClick(ok, Qt::Key_Space);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(focus, ok);
}
