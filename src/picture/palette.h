// The numbers of the colours met so far in a 24-bit bitmap, at most 256.
#pragma once

#include <QList>
#include <QRgb>
#include <cstdint>

// Found by a hash of the colour's bytes: the colour changes at every pixel
// of a curve, so finding one again must cost little.
class TPalette {
public:
  // The colour's number, or -1 when it would be the 257th.
  int IndexOf(const std::uint8_t* Bgr) {
    const std::uint32_t key = Used | Bgr[0] | Bgr[1] << 8 | Bgr[2] << 16;
    std::uint32_t slot = (key * 0x9E3779B1u) >> (32 - SlotBits);
    for (; Keys[slot] != 0; slot = (slot + 1) & (Slots - 1))
      if (Keys[slot] == key) return Numbers[slot];
    if (Colours.size() == 256) return -1;
    Keys[slot] = key;
    Numbers[slot] = static_cast<std::uint8_t>(Colours.size());
    Colours.push_back(qRgb(Bgr[2], Bgr[1], Bgr[0]));
    return Numbers[slot];
  }

  QList<QRgb> Colours;  // numbered in the order they were met

private:
  static constexpr int SlotBits = 9, Slots = 1 << SlotBits;  // at most half full
  static constexpr std::uint32_t Used = 1u << 24;            // tells a key from an empty slot
  std::uint32_t Keys[Slots] = {};
  std::uint8_t Numbers[Slots] = {};
};
