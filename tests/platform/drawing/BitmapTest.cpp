#include <gtest/gtest.h>

#include <QImage>

#include "platform/CBitmap.h"
#include "platform/CDC.h"

// The scenes copy rows of 32-bit pixels; a picture left in its stored 4- or
// 8-bit form would be unreadable to them.
TEST(Bitmap, LoadsEveryPictureAsA32BitScreenBitmap)
{
    for (UINT id = 130; id <= 136; ++id) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        ASSERT_NE(bitmap.Image(), nullptr);
        EXPECT_EQ(bitmap.Image()->format(), QImage::Format_RGB32) << id;
        const CSize size = bitmap.GetSize();
        EXPECT_EQ(size.cx, id == 130 ? 790 : 25) << id;
        EXPECT_EQ(size.cy, id == 130 ? 180 : 25) << id;
    }
}

// Drawing into one loaded bitmap must not reach the shared decoded pixels.
TEST(Bitmap, EveryLoadBehavesAsAFreshBitmap)
{
    CBitmap first;
    ASSERT_TRUE(first.LoadBitmap(133));
    const QRgb original = first.Image()->pixel(12, 8);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&first);
        dc.FillSolidRect(CRect(0, 0, 25, 25), RGB(1, 2, 3));
    }
    EXPECT_EQ(first.Image()->pixel(12, 8), qRgb(1, 2, 3));

    CBitmap second;
    ASSERT_TRUE(second.LoadBitmap(133));
    EXPECT_EQ(second.Image()->pixel(12, 8), original);
}

// A tick loads all seven pictures; they must not be decoded again each time.
TEST(Bitmap, LoadsShareTheDecodedPixels)
{
    CBitmap a, b;
    ASSERT_TRUE(a.LoadBitmap(130));
    ASSERT_TRUE(b.LoadBitmap(130));
    EXPECT_EQ(a.Image()->constBits(), b.Image()->constBits());
}

TEST(Bitmap, LoadFailsForAMissingPictureOrAnOccupiedObject)
{
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(129));
    EXPECT_EQ(missing.Image(), nullptr);
    CBitmap occupied;
    ASSERT_TRUE(occupied.LoadBitmap(131));
    EXPECT_FALSE(occupied.LoadBitmap(132));
    EXPECT_TRUE(occupied.DeleteObject());
    EXPECT_FALSE(occupied.DeleteObject());
    EXPECT_TRUE(occupied.LoadBitmap(132));
}

// A compatible bitmap is a black 32-bit canvas of the asked size.
TEST(Bitmap, CompatibleBitmapIsBlackAndSized)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 3));
    EXPECT_EQ(bitmap.GetSize().cx, 7);
    EXPECT_EQ(bitmap.GetSize().cy, 3);
    EXPECT_EQ(bitmap.Image()->format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.Image()->pixel(6, 2), qRgb(0, 0, 0));
    CBitmap empty;
    EXPECT_FALSE(empty.CreateCompatibleBitmap(nullptr, 0, 3));
}
