#pragma once

// A large 8-bit picture (the track) as runs of one colour a row, each run
// already the 32-bit pixel its index stands for. A race tick restores six
// squares of the track; the track is mostly long stretches of a few colours,
// so filling those stretches costs a fraction of looking every pixel up, and
// the runs of all its rows take less room than a tenth of its 8-bit pixels,
// where the tick would otherwise read a line of them for every row it
// restores. Drawing-internal: names the toolkit's types.

#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

class IndexedRuns {
public:
    // The runs of an 8-bit picture, each colour looked up in palette.
    IndexedRuns(const QImage& indexed, const std::array<QRgb, 256>& palette);

    // Whether row is kept as runs; a row of too many short runs is not, and
    // is looked up pixel by pixel instead.
    bool HasRow(int row) const { return m_rowStart[Index(row)] != NoRuns; }
    // Writes pixels [left, left + width) of row, which lie inside the
    // picture, to out.
    void FillRow(QRgb* out, int row, int left, int width) const;
    // Whether pixels [left, left + width) of row are those of the row above
    // (then a copy of that row's pixels, just written, is the cheapest
    // restoring of all: most of the track's rows repeat the one above).
    bool SameAsAbove(int row, int left, int width) const
    {
        if (row <= 0 || width <= 0 || Index(row) >= m_sameAsAbove.size())
            return false;
        const int first = left / BlockWidth;
        const int last = (left + width - 1) / BlockWidth;
        const std::uint64_t blocks = (last - first == 63 ? ~std::uint64_t{0}
                                      : ((std::uint64_t{1} << (last - first + 1)) - 1)) << first;
        return (m_sameAsAbove[Index(row)] & blocks) == blocks;
    }

private:
    static constexpr std::uint32_t NoRuns = UINT32_MAX;
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    static constexpr int BlockWidth = 32;

    int m_width = 0;
    // Row r's runs are [m_rowStart[r], m_rowEnd[r]) of the two lists: where
    // each run starts and its colour.
    std::vector<std::uint32_t> m_rowStart;
    std::vector<std::uint32_t> m_rowEnd;
    std::vector<std::uint16_t> m_runLeft;
    std::vector<QRgb> m_runColour;
    // Which blocks of 32 pixels of each row repeat the row above, a bit a
    // block; none for a picture wider than 64 blocks.
    std::vector<std::uint64_t> m_sameAsAbove;
};
