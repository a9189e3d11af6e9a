#pragma once

#include <cstdint>
#include <vector>

// A picture held as palette indices, row 0 at the top, as it is drawn; the
// files store rows the other way up, which only the writers need to know.
class IndexedImage {
public:
    IndexedImage(int width, int height, std::uint8_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    std::uint8_t At(int x, int y) const;
    void Set(int x, int y, std::uint8_t index);
    // Both corners inclusive, as the pictures' regions are described.
    void Fill(int left, int top, int right, int bottom, std::uint8_t index);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};
