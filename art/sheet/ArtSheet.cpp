// gridfall-art-sheet [FILE]: paints every skin and interface sprite onto one contact sheet PNG
// (default art-sheet.png), on a day and a night background side by side, to look the art over.
// gridfall-art-sheet --wav DIR: writes every clip as a 16-bit WAV file into DIR, to listen to them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "art/ArtLibrary.h"
#include "art/ArtPaths.h"
#include "art/SkinPalettes.h"
#include "platform/Resources.h"

namespace {

constexpr int kCell = 96;   // each sprite is drawn in a square this many pixels wide
constexpr int kSmall = 48;  // and the cells once more at about the size they have on a phone
constexpr int kGap = 8;

// Pixels are packed three bytes each, top row first, with no padding between rows. Fill and Draw
// index rgb directly, so it must hold width * height * 3 bytes before either is called.
struct Sheet {
  int width, height;
  std::vector<unsigned char> rgb;
  // Clips at the right and bottom edges only, so x0 and y0 must not be negative.
  void Fill(int x0, int y0, int w, int h, unsigned char grey) {
    for (int y = y0; y < y0 + h && y < height; ++y)
      for (int x = x0; x < x0 + w && x < width; ++x)
        for (int c = 0; c < 3; ++c) rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = grey;
  }
  // Nearest-pixel scaling with alpha blending over what is there.
  void Draw(const gridfall::Sprite& sprite, int x0, int y0, int size) {
    // Nothing is clipped here, unlike in Fill: the caller must keep the whole square on the sheet.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Because x stays below size, sx stays below the sprite's width: for a sprite 96 wide
        // drawn at 48, x = 47 reads column 94.
        const int sx = x * sprite.width / size, sy = y * sprite.height / size;
        const unsigned char* s = &sprite.rgba[(static_cast<std::size_t>(sy) * sprite.width + sx) * 4];
        unsigned char* d = &rgb[(static_cast<std::size_t>(y0 + y) * width + x0 + x) * 3];
        // Alpha 255 gives exactly the sprite's byte and alpha 0 keeps the background. In between
        // the result is rounded down: 200 at alpha 128 over 35 gives 30045 / 255, stored as 117.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
      }
  }
};

void WriteWav(const gridfall::AudioClip& clip, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  // Shifting out the lowest byte first gives the little-endian order WAV requires, whatever the
  // byte order of the host.
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 255));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk and
  // 8 for the data header make 36. One second at 22050 Hz has 44100 data bytes, so 44136 is
  // written.
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  // In order: chunk size, PCM format, one channel, sample rate, bytes per second, bytes per sample
  // frame, bits per sample. The 2s and the 16 must change together if the sample width does.
  put(16, 4), put(1, 2), put(1, 2), put(clip.sampleRate, 4), put(clip.sampleRate * 2, 4), put(2, 2), put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (float sample : clip.samples) {
    // Without the clamp, a sample beyond full scale would wrap to the opposite sign when narrowed
    // to 16 bits.
    const float clamped = sample < -1 ? -1 : (sample > 1 ? 1 : sample);
    // Going through int16_t first keeps the two's complement bits: -1 becomes -32767, or 0x8001,
    // written as 01 then 80.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))), 2);
  }
}

// The directory must already exist, since opening an output stream does not create one.
int WriteSounds(const std::string& directory) {
  gridfall::Resources resources;
  gridfall::ArtLibrary::RegisterSounds(resources);
  std::vector<std::string> paths = {
      gridfall::art::kMusicBackground, gridfall::art::kBombExploded, gridfall::art::kOutOfMove,
      gridfall::art::kButtonClicked,   gridfall::art::kFingerMove,   gridfall::art::kDrop,
      gridfall::art::kReturned,        gridfall::art::kNewBlocks,    gridfall::art::kGameOver,
      gridfall::art::kBombOpen,        gridfall::art::kNewMagicHat};
  for (int level = 1; level <= 3; ++level)
    for (int layer = 1; layer <= 2; ++layer)
      for (int n = 0; n < gridfall::art::kCollapseClipsPerList; ++n)
        paths.push_back(gridfall::art::CollapseClipPath(level, layer, n));
  for (const std::string& path : paths) {
    // Drops the path's first folder and turns deeper slashes into dashes, so every clip lands
    // directly in the one directory: a/b/c becomes b-c.
    std::string name = path.substr(path.find('/') + 1);
    for (char& c : name)
      if (c == '/') c = '-';
    WriteWav(resources.LoadClip(path)->Ready(), directory + "/" + name + ".wav");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--wav") return WriteSounds(argv[2]);
  const std::string file = argc > 1 ? argv[1] : "art-sheet.png";
  gridfall::Resources resources;
  gridfall::ArtLibrary::RegisterSprites(resources);
  const std::vector<const char*> icons = {gridfall::art::kTileBackground,
                                          gridfall::art::kBoardBackground,
                                          gridfall::art::kPanel,
                                          gridfall::art::kWhite,
                                          gridfall::art::kShadow,
                                          gridfall::art::kMagicHat,
                                          gridfall::art::kMagicWand,
                                          gridfall::art::kBomb,
                                          gridfall::art::kBombWarning,
                                          gridfall::art::kParticle,
                                          gridfall::art::kPauseIcon,
                                          gridfall::art::kSkinIcon,
                                          gridfall::art::kStar};

  // One side holds seven large columns and seven small ones: 8 + 7 * 104 + 7 * 56 = 1128 pixels,
  // so the sheet is 2256 wide.
  const int half = kGap + 7 * (kCell + kGap) + 7 * (kSmall + kGap);
  // Eight rows are six of skins and two of icons, which leaves room for 14 icons. Another skin or
  // a fifteenth icon needs a taller sheet, because Draw does not clip.
  Sheet sheet{2 * half, kGap + 8 * (kCell + kGap), {}};
  sheet.rgb.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 3, 0);
  const unsigned char backgrounds[2] = {255, 35};  // the day and the night camera colours
  for (int side = 0; side < 2; ++side) {
    const int left = side * half;
    // The background must be down before the sprites, which blend with what is already there.
    sheet.Fill(left, 0, half, sheet.height, backgrounds[side]);
    for (int skin = 0; skin < gridfall::art::kSkinCount; ++skin)
      for (int colour = 0; colour < gridfall::art::kColourCount; ++colour) {
        const auto sprite = resources.LoadSprite(gridfall::art::SkinCellPath(skin, colour));
        const int y = kGap + skin * (kCell + kGap);
        sheet.Draw(*sprite, left + kGap + colour * (kCell + kGap), y, kCell);
        // The small copies start right of the seven large columns, with their bottom edges level
        // with the large ones.
        sheet.Draw(*sprite, left + kGap + 7 * (kCell + kGap) + colour * (kSmall + kGap), y + kCell - kSmall, kSmall);
      }
    for (std::size_t i = 0; i < icons.size(); ++i) {
      // Icons continue below the six skin rows, seven to a row: index 7 starts row 7 at column 0.
      const int row = 6 + static_cast<int>(i) / 7, column = static_cast<int>(i) % 7;
      sheet.Draw(*resources.LoadSprite(icons[i]), left + kGap + column * (kCell + kGap), kGap + row * (kCell + kGap),
                 kCell);
    }
  }
  if (!stbi_write_png(file.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3)) {
    std::fprintf(stderr, "gridfall-art-sheet: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}
