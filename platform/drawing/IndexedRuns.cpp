#include "platform/drawing/IndexedRuns.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A row with more runs than this share of its width is cheaper to look up.
constexpr int PixelsPerRunAtLeast = 8;

// Eight pixels a store where it can: the runs are a car's width or less, too
// short for the compiler's own fill to be worth its set-up.
void Fill(QRgb* out, int n, QRgb colour)
{
    std::array<QRgb, 8> eight;
    eight.fill(colour);
    for (; n >= 8; n -= 8, out += 8)
        std::memcpy(out, eight.data(), sizeof eight);
    for (; n > 0; --n)
        *out++ = colour;
}

}  // namespace

IndexedRuns::IndexedRuns(const QImage& indexed, const std::array<QRgb, 256>& palette)
    : m_width(indexed.width()),
      m_rowStart(Index(std::max(indexed.height(), 0)), NoRuns),
      m_rowEnd(Index(std::max(indexed.height(), 0)), NoRuns)
{
    // Run starts are kept in 16 bits.
    if (indexed.format() != QImage::Format_Indexed8 || m_width > UINT16_MAX)
        return;
    if (m_width <= 64 * BlockWidth) {
        m_sameAsAbove.assign(Index(indexed.height()), 0);
        for (int row = 1; row < indexed.height(); ++row) {
            const uchar* const line = indexed.constScanLine(row);
            const uchar* const above = indexed.constScanLine(row - 1);
            for (int block = 0; block * BlockWidth < m_width; ++block) {
                const int left = block * BlockWidth;
                const int n = std::min(BlockWidth, m_width - left);
                if (std::memcmp(line + left, above + left, Index(n)) == 0)
                    m_sameAsAbove[Index(row)] |= std::uint64_t{1} << block;
            }
        }
    }
    for (int row = 0; row < indexed.height(); ++row) {
        const uchar* const line = indexed.constScanLine(row);
        const std::size_t first = m_runLeft.size();
        for (int x = 0; x < m_width; ++x) {
            if (x == 0 || line[x] != line[x - 1]) {
                m_runLeft.push_back(static_cast<std::uint16_t>(x));
                m_runColour.push_back(palette[line[x]]);
            }
        }
        const std::size_t runs = m_runLeft.size() - first;
        if (runs * PixelsPerRunAtLeast > static_cast<std::size_t>(m_width)) {
            m_runLeft.resize(first);
            m_runColour.resize(first);
            continue;
        }
        m_rowStart[Index(row)] = static_cast<std::uint32_t>(first);
        m_rowEnd[Index(row)] = static_cast<std::uint32_t>(m_runLeft.size());
    }
    m_runLeft.shrink_to_fit();
    m_runColour.shrink_to_fit();
}

void IndexedRuns::FillRow(QRgb* out, int row, int left, int width) const
{
    const std::uint16_t* const begin = m_runLeft.data() + m_rowStart[Index(row)];
    const std::uint16_t* const end = m_runLeft.data() + m_rowEnd[Index(row)];
    // The run that covers left: the last one that starts at or before it.
    const std::uint16_t* run = std::upper_bound(begin, end, left) - 1;
    const int right = left + width;
    for (int x = left; x < right; ++run) {
        const int runRight = run + 1 < end ? run[1] : m_width;
        const int n = std::min(runRight, right) - x;
        Fill(out, n, m_runColour[Index(run - m_runLeft.data())]);
        out += n;
        x += n;
    }
}
