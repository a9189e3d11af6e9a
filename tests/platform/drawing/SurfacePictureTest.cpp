#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include <random>
#include <string>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/drawing/SurfaceDC.h"
#include "platform/drawing/SurfaceChanges.h"
#include "platform/drawing/SurfacePicture.h"

namespace {

constexpr int SurfaceWidth = 120;
constexpr int SurfaceHeight = 80;

// A picture with a different colour in every pixel, so a copy from the wrong
// place or of the wrong picture shows.
struct Picture {
    CBitmap bitmap;
    CDC dc;
    Picture(int w, int h, int salt)
    {
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bitmap.Image()->setPixel(x, y, qRgb((x * 7 + salt) & 255, (y * 11) & 255, salt));
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
    }
};

// Two surfaces drawn on alike: one remembers the picture it shows, as a
// window's does; the other copies everything, always.
struct SurfacePair {
    QImage remembering{SurfaceWidth, SurfaceHeight, QImage::Format_RGB32};
    QImage plain{SurfaceWidth, SurfaceHeight, QImage::Format_RGB32};
    SurfacePicture record;
    SurfacePair()
    {
        remembering.fill(Qt::white);
        plain.fill(Qt::white);
    }
};

}  // namespace

// Guards the record against ever skipping a copy that was needed (stale pixels
// after drawing over, after the picture changed, at another offset, through a
// clip) and against presenting less than what changed: a long mixed sequence
// of drawings must leave both surfaces alike, and every changed pixel inside
// what the context reports.
TEST(SurfacePicture, RememberedCopiesLeaveTheSurfaceAsFullCopiesWould)
{
    Picture track(100, 60, 10);
    Picture car(20, 20, 200);
    SurfacePair s;
    std::mt19937 random(12345);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };

    for (int step = 0; step < 400; ++step) {
        const int op = pick(0, 9);
        const bool clipped = pick(0, 4) == 0;
        const QRegion clip = QRegion(pick(0, 60), pick(0, 40), pick(10, 60), pick(10, 40)) +
                             QRegion(pick(0, 100), pick(0, 60), 15, 15);
        const QImage before = s.remembering.copy();
        std::string what;
        for (QImage* image : {&s.remembering, &s.plain}) {
            SurfaceDC dc;
            dc.AttachSurface(image, clipped ? &clip : nullptr,
                             image == &s.remembering ? &s.record : nullptr);
            std::mt19937 same(static_cast<unsigned>(step));
            auto at = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(same); };
            switch (op) {
            case 0: case 1: case 2: case 3:
                what = "the track, in its place";
                dc.BitBlt(0, 0, 100, 60, &track.dc, 0, 0, SRCCOPY);
                break;
            case 4: case 5:
                what = "a car";
                dc.BitBlt(at(-10, 110), at(-10, 70), 20, 20, &car.dc, 0, 0, SRCCOPY);
                break;
            case 6:
                what = "the track, shifted";
                dc.BitBlt(at(-5, 5), at(-5, 5), 100, 60, &track.dc, 0, 0, SRCCOPY);
                break;
            case 7:
                what = "a fill";
                dc.FillSolidRect(CRect(at(0, 100), at(0, 60), at(0, 120), at(0, 80)), RGB(1, 2, 3));
                break;
            case 8:
                what = "a text";
                dc.SetBkMode(at(0, 1) ? TRANSPARENT : OPAQUE);
                dc.TextOut(at(-5, 90), at(-5, 70), "AB", 2);
                break;
            default:
                what = "part of the track";
                dc.BitBlt(10, 10, 30, 20, &track.dc, 10, 10, SRCCOPY);
                break;
            }
            if (image == &s.remembering) {
                const QRegion reported = dc.TouchedRegion();
                for (int y = 0; y < SurfaceHeight; ++y) {
                    for (int x = 0; x < SurfaceWidth; ++x) {
                        if (before.pixel(x, y) != image->pixel(x, y)) {
                            ASSERT_TRUE(reported.contains(QPoint(x, y)))
                                << "step " << step << " (" << what << "): (" << x << ", " << y
                                << ") changed but is not reported";
                        }
                    }
                }
            }
        }
        ASSERT_EQ(s.remembering, s.plain) << "step " << step << ": " << what;
        if (step == 200) {
            // The picture itself changes: nothing remembered of it holds.
            track.bitmap.Image()->setPixel(50, 30, qRgb(9, 9, 9));
        }
    }
}

// Guards what the record is for: copying the same picture again writes and
// presents nothing, and after a car has covered part of it only that part.
TEST(SurfacePicture, RepeatedCopyRestoresOnlyWhatWasDrawnOver)
{
    Picture track(100, 60, 10);
    Picture car(20, 20, 200);
    SurfacePair s;
    auto copy = [&](CDC& dc) { dc.BitBlt(0, 0, 100, 60, &track.dc, 0, 0, SRCCOPY); };
    {
        SurfaceDC dc;
        dc.AttachSurface(&s.remembering, nullptr, &s.record);
        copy(dc);
        EXPECT_EQ(dc.TouchedBounds(), QRect(0, 0, 100, 60));
    }
    {
        SurfaceDC dc;
        dc.AttachSurface(&s.remembering, nullptr, &s.record);
        copy(dc);
        EXPECT_TRUE(dc.TouchedRegion().isEmpty()) << "an unchanged copy was presented";
        dc.BitBlt(30, 20, 20, 20, &car.dc, 0, 0, SRCCOPY);
    }
    {
        SurfaceDC dc;
        dc.AttachSurface(&s.remembering, nullptr, &s.record);
        copy(dc);
        EXPECT_EQ(dc.TouchedRegion(), QRegion(30, 20, 20, 20));
    }
    s.record.Forget();
    {
        SurfaceDC dc;
        dc.AttachSurface(&s.remembering, nullptr, &s.record);
        copy(dc);
        EXPECT_EQ(dc.TouchedBounds(), QRect(0, 0, 100, 60)) << "a forgotten record still counted";
    }
}

// Guards the shape of what a tick presents: one rectangle for each run of rows
// whose changed spans overlap, never one box around everything.
TEST(ChangedAreaRegion, RunsOfOverlappingRowsBecomeOneRectangleEach)
{
    SurfaceChanges area;
    area.Reset(100);
    EXPECT_TRUE(area.IsEmpty());
    EXPECT_TRUE(area.Region().isEmpty());

    area.AddRect(QRect(100, 10, 25, 25));  // a car's old place
    area.AddRect(QRect(106, 10, 25, 25));  // and its new one
    area.AddRect(QRect(300, 37, 25, 25));  // another lane
    area.AddSpan(70, 0, 10);               // rows that touch but do not overlap
    area.AddSpan(71, 10, 20);
    area.AddSpan(-1, 0, 10);               // outside the surface
    area.AddSpan(100, 0, 10);
    area.AddSpan(80, 5, 5);                // empty

    EXPECT_EQ(area.Bounds(), QRect(0, 10, 325, 62));
    const QRegion expected = QRegion(100, 10, 31, 25) + QRegion(300, 37, 25, 25) +
                             QRegion(0, 70, 10, 1) + QRegion(10, 71, 10, 1);
    EXPECT_EQ(area.Region(), expected);
    EXPECT_EQ(area.Region().rectCount(), 4);
}
