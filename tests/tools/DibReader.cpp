/*
 * Decodes BMP and ICO files into plain structs, keeping header fields as stored so that tests can
 * check them. ReadBmp and ReadIco walk their own headers with a Cursor and leave each picture to
 * ReadDib, which reads the info header, the palette and the rows in file order. ReadRows unpacks
 * both colour rows and icon masks, with Stride giving the length of a stored row. Input the reader
 * rejects ends in std::runtime_error.
 */
#include "tests/tools/DibReader.h"

#include <QFile>

#include <stdexcept>
#include <string>

namespace {

// Reads fields in sequence with Take, or single bytes at absolute positions with Byte, which does
// not move the offset. It keeps a reference, so the byte array must outlive it.
class Cursor {
public:
    Cursor(const QByteArray& bytes, std::uint32_t offset) : m_bytes(bytes), m_offset(offset) {}

    std::uint32_t Take(int size)
    {
        if (m_offset + static_cast<std::uint32_t>(size) > static_cast<std::uint32_t>(m_bytes.size()))
            throw std::runtime_error("file ends inside a field at " + std::to_string(m_offset));
        // The lowest byte comes first: 28 00 00 00 in hex gives 40.
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(m_bytes[m_offset + i])) << (8 * i);
        m_offset += static_cast<std::uint32_t>(size);
        return value;
    }
    std::uint8_t Byte(std::uint32_t at) const
    {
        if (at >= static_cast<std::uint32_t>(m_bytes.size()))
            throw std::runtime_error("file ends inside the pixels");
        return static_cast<std::uint8_t>(m_bytes[at]);
    }
    std::uint32_t Offset() const { return m_offset; }
    void Skip(std::uint32_t size) { m_offset += size; }

private:
    const QByteArray& m_bytes;
    std::uint32_t m_offset = 0;
};

// Bytes per stored row, rounded up to a multiple of 4: 25 pixels of 4 bits are 100 bits and take
// 16 bytes.
std::uint32_t Stride(int width, int bits)
{
    return (static_cast<std::uint32_t>(width * bits) + 31) / 32 * 4;
}

// Rows are stored bottom first, leftmost pixel in the high bits.
std::vector<int> ReadRows(const Cursor& in, std::uint32_t start, int width, int height, int bits)
{
    std::vector<int> values(static_cast<std::size_t>(width * height));
    const std::uint32_t stride = Stride(width, bits);
    for (int stored = 0; stored < height; ++stored) {
        // The first stored row is the bottom one: with 25 rows, stored row 0 becomes y 24.
        const int y = height - 1 - stored;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t bit = static_cast<std::uint32_t>(x * bits);
            const std::uint8_t byte = in.Byte(start + static_cast<std::uint32_t>(stored) * stride + bit / 8);
            // At 4 bits, x 0 shifts by 4 and x 1 by 0. This works because 1, 4 and 8 bits divide a
            // byte evenly, so no pixel spans two.
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            values[static_cast<std::size_t>(y * width + x)] = (byte >> shift) & ((1 << bits) - 1);
        }
    }
    return values;
}

DibImage ReadDib(const QByteArray& bytes, std::uint32_t offset, bool withMask)
{
    Cursor in(bytes, offset);
    DibImage dib;
    dib.headerSize = in.Take(4);
    dib.width = static_cast<std::int32_t>(in.Take(4));
    dib.storedHeight = static_cast<std::int32_t>(in.Take(4));
    dib.planes = static_cast<int>(in.Take(2));
    dib.bitCount = static_cast<int>(in.Take(2));
    dib.compression = in.Take(4);
    dib.imageSize = in.Take(4);
    // The resolution fields, and the count of important colours further down, are read only to
    // move past them.
    in.Take(4);
    in.Take(4);
    dib.coloursUsed = in.Take(4);
    in.Take(4);
    if (dib.headerSize != 40)
        throw std::runtime_error("not an info header of 40 bytes");
    if (dib.bitCount != 1 && dib.bitCount != 4 && dib.bitCount != 8)
        throw std::runtime_error("not a palette depth");
    if (dib.width <= 0 || dib.storedHeight <= 0)
        throw std::runtime_error("not a bottom-up picture");
    // An icon's stored height counts the colour rows and the mask rows: 64 stands for a picture 32
    // high.
    dib.height = withMask ? dib.storedHeight / 2 : dib.storedHeight;

    // Zero colours used means a full palette, 16 entries at 4 bits.
    const std::uint32_t entries = dib.coloursUsed != 0 ? dib.coloursUsed : (1u << dib.bitCount);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Stored as blue, green, red and an unused byte, so blue lands in the low bits.
        const std::uint32_t bgrx = in.Take(4);
        dib.palette.push_back(qRgb((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF));
    }
    const std::uint32_t colourStart = in.Offset();
    dib.indices = ReadRows(in, colourStart, dib.width, dib.height, dib.bitCount);
    std::uint32_t end = colourStart + Stride(dib.width, dib.bitCount) * static_cast<std::uint32_t>(dib.height);
    if (withMask) {
        dib.mask = ReadRows(in, end, dib.width, dib.height, 1);
        end += Stride(dib.width, 1) * static_cast<std::uint32_t>(dib.height);
    }
    // ReadRows touches only bytes that hold pixels; this also requires the padding of the last row
    // to be present.
    in.Byte(end - 1);
    // Counted from the info header, so it can be compared with an icon entry's bytesInRes.
    dib.storedBytes = end - offset;
    return dib;
}

}

BmpFile ReadBmp(const QByteArray& bytes)
{
    Cursor in(bytes, 0);
    BmpFile file;
    file.magic = bytes.left(2);
    in.Skip(2);
    file.fileSize = in.Take(4);
    in.Take(4);
    file.pixelOffset = in.Take(4);
    // The 14 header bytes are now consumed, so the info header starts here. pixelOffset is only
    // recorded.
    file.image = ReadDib(bytes, in.Offset(), false);
    return file;
}

IcoFile ReadIco(const QByteArray& bytes)
{
    Cursor in(bytes, 0);
    IcoFile file;
    file.reserved = static_cast<int>(in.Take(2));
    file.type = static_cast<int>(in.Take(2));
    const int count = static_cast<int>(in.Take(2));
    for (int i = 0; i < count; ++i) {
        IconEntry entry;
        entry.width = static_cast<int>(in.Take(1));
        entry.height = static_cast<int>(in.Take(1));
        entry.colourCount = static_cast<int>(in.Take(1));
        entry.reserved = static_cast<int>(in.Take(1));
        entry.planes = static_cast<int>(in.Take(2));
        entry.bitCount = static_cast<int>(in.Take(2));
        entry.bytesInRes = in.Take(4);
        entry.offset = in.Take(4);
        file.entries.push_back(entry);
    }
    // Offsets count from the start of the file, so each image gets a Cursor of its own, whatever
    // the order of the images.
    for (IconEntry& entry : file.entries)
        entry.image = ReadDib(bytes, entry.offset, true);
    return file;
}

QByteArray ReadCommittedFile(const QString& name)
{
    // TEKRUM_RES_DIR has to be a string literal, as it is joined to "/" at compile time.
    QFile file(QStringLiteral(TEKRUM_RES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open res/" + name.toStdString());
    return file.readAll();
}
