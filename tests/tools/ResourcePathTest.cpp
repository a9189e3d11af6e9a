#include <gtest/gtest.h>

#include "tests/tools/DibReader.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>

namespace {

struct Resource {
    const char* path;
    const char* file;
    QSize size;
};

const Resource Resources[] = {
    {":/res/bitmap/130", "track.bmp", {790, 180}},
    {":/res/bitmap/131", "car1.bmp", {25, 25}},
    {":/res/bitmap/132", "car2.bmp", {25, 25}},
    {":/res/bitmap/133", "car3.bmp", {25, 25}},
    {":/res/bitmap/134", "car4.bmp", {25, 25}},
    {":/res/bitmap/135", "car5.bmp", {25, 25}},
    {":/res/bitmap/136", "car6.bmp", {25, 25}},
    {":/res/icon/128", "main.ico", {32, 32}},
    {":/res/icon/129", "document.ico", {32, 32}},
};

}

// Guards the numbering of the compiled-in resources: each number holds the
// committed file it names, unchanged.
TEST(ResourcePath, EachNumberHoldsItsCommittedFile)
{
    for (const Resource& r : Resources) {
        SCOPED_TRACE(r.path);
        QFile file(QString::fromLatin1(r.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), ReadCommittedFile(QString::fromLatin1(r.file)));
    }
}

// Guards loading by path alone: the resource names carry no extension, so
// Qt must recognise each format from its content.
TEST(ResourcePath, QtLoadsEachPictureAndIconFromItsPath)
{
    for (const Resource& r : Resources) {
        SCOPED_TRACE(r.path);
        QImageReader reader(QString::fromLatin1(r.path));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), r.size);
    }
    for (const char* path : {":/res/icon/128", ":/res/icon/129"}) {
        SCOPED_TRACE(path);
        QImageReader reader{QString::fromLatin1(path)};
        EXPECT_EQ(reader.imageCount(), 2);
        const QIcon icon{QString::fromLatin1(path)};
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    }
}
