/*
 * Stores a picture as one run of palette indices, row after row, so pixel (x, y) lies at y * width
 * + x.
 */
#include "tools/IndexedImage.h"

#include <cstddef>
#include <stdexcept>

IndexedImage::IndexedImage(int width, int height, std::uint8_t fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
{
}

// The bounds check covers the whole run, not the row, so x must be below the width.
std::uint8_t IndexedImage::At(int x, int y) const
{
    return m_pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                       static_cast<std::size_t>(x));
}

void IndexedImage::Set(int x, int y, std::uint8_t index)
{
    // A pixel outside the picture is a drawing mistake, not something to clip.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the picture");
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = index;
}

void IndexedImage::Fill(int left, int top, int right, int bottom, std::uint8_t index)
{
    // A right or bottom edge before its opposite paints nothing; leaving the picture throws from
    // Set.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            Set(x, y, index);
}
