// The replay's byte form: version, mode, seed, then varints and one 16-bit code per move.
#include "grid/core/Replay.h"

#include <algorithm>

namespace gridfall {

namespace {

// Move codes: a placement is slot × 100 + column × 10 + row; then the hat on slots 0..2; then a
// resume, plus the hats held then.
constexpr int kHatCode = 300;
// Decode tells the three kinds apart by range alone: slot 2, column 9, row 9 gives 299, the hat
// takes 300 to 302, and everything from 303 up is a resume.
constexpr int kResumeCode = 303;
// The largest hat count that still fits in the 16-bit code: 65535 − 303 = 65232.
constexpr int kMaxResumeHats = 0xffff - kResumeCode;

// Seven bits a byte, lowest group first, with the high bit set while more follow. 300 becomes 0xAC
// 0x02: its low seven bits are 0x2C, plus 0x80, and 300 >> 7 is 2. Zero still takes one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

// A cursor over bytes it only refers to, so the vector must outlive the reader. A failed Byte
// leaves the position alone, so `at` never passes the end.
struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;

  bool Byte(std::uint8_t& value) {
    if (at >= bytes.size()) return false;
    value = bytes[at++];
    return true;
  }
  bool Varint(std::uint64_t& value) {
    value = 0;
    // Shifts run from 0 to 63, so ten bytes are the limit; a tenth that still has its high bit set
    // is refused instead of being shifted out of range.
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

// Returns false only to have a value: callers join it to std::nullopt with the comma operator,
// which stores the reason and then returns the empty result.
bool Fail(std::string* whyNot, const char* reason) {
  if (whyNot) *whyNot = reason;
  return false;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::vector<std::uint8_t> Replay::Encode() const {
  std::vector<std::uint8_t> out;
  out.push_back(rulesVersion);
  out.push_back(static_cast<std::uint8_t>(mode));
  // Lowest byte first, written by shifting, so the bytes don't depend on the machine's own byte
  // order; Decode rebuilds the seed the same way.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(seed >> (8 * i)));
  PutVarint(out, offset);
  PutVarint(out, static_cast<std::uint32_t>(hats));
  PutVarint(out, moves.size());
  for (const GridRules::Move& move : moves) {
    // Starts as the resume code and is replaced for the other two kinds. The hats are clamped, so
    // a larger count comes back from Decode as 65232.
    int code = kResumeCode + std::min(std::max(move.hats, 0), kMaxResumeHats);
    if (move.kind == GridRules::Move::Kind::Place)
      code = move.slot * 100 + move.at.column * 10 + move.at.row;
    else if (move.kind == GridRules::Move::Kind::Hat)
      code = kHatCode + move.slot;
    out.push_back(static_cast<std::uint8_t>(code & 0xff));
    out.push_back(static_cast<std::uint8_t>(code >> 8));
  }
  return out;
}

std::optional<Replay> Replay::Decode(const std::vector<std::uint8_t>& bytes, std::string* whyNot) {
  Replay replay;
  Reader in{bytes};
  std::uint8_t mode = 0;
  if (!in.Byte(replay.rulesVersion) || !in.Byte(mode)) return Fail(whyNot, "the replay is cut short"), std::nullopt;
  // Checked before the rest is interpreted, since another version's moves could replay
  // differently.
  if (replay.rulesVersion != kRulesVersion) return Fail(whyNot, "the replay is of another rules version"), std::nullopt;
  // The range check must come before the cast, and it relies on Hard being the highest GameMode
  // value.
  if (mode > static_cast<std::uint8_t>(GameMode::Hard))
    return Fail(whyNot, "the replay's mode is unknown"), std::nullopt;
  replay.mode = static_cast<GameMode>(mode);
  for (int i = 0; i < 8; ++i) {
    std::uint8_t b = 0;
    if (!in.Byte(b)) return Fail(whyNot, "the replay is cut short"), std::nullopt;
    replay.seed |= static_cast<std::uint64_t>(b) << (8 * i);
  }
  std::uint64_t hats = 0, count = 0;
  if (!in.Varint(replay.offset) || !in.Varint(hats) || !in.Varint(count))
    return Fail(whyNot, "the replay is cut short"), std::nullopt;
  if (hats > 0x7fffffff) return Fail(whyNot, "the replay's hat count is out of range"), std::nullopt;
  // The order matters: capping the count first keeps 2 * count from overflowing. The exact match
  // then lets the loop below index without further checks, and it refuses trailing bytes as well
  // as missing ones.
  if (count > kMaxMoves || bytes.size() - in.at != 2 * count)
    return Fail(whyNot, "the replay's move list does not match its length"), std::nullopt;
  replay.hats = static_cast<std::int32_t>(hats);
  for (std::uint64_t i = 0; i < count; ++i) {
    const int code = bytes[in.at] | (bytes[in.at + 1] << 8);
    in.at += 2;
    GridRules::Move move;
    // 257 is slot 2, column 5, row 7. The kind is left as Move sets it up, so this relies on Place
    // being its default. Whether the move is legal is decided later, when ReplayGame plays it.
    if (code < kHatCode) {
      move.slot = code / 100;
      move.at = {code / 10 % 10, code % 10};
    } else if (code < kResumeCode) {
      move.kind = GridRules::Move::Kind::Hat;
      move.slot = code - kHatCode;
    } else {
      move.kind = GridRules::Move::Kind::Resume;
      move.hats = code - kResumeCode;
    }
    replay.moves.push_back(move);
  }
  return replay;
}

std::string Replay::ToBase64() const {
  const std::vector<std::uint8_t> bytes = Encode();
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four sextets. Missing bytes count as zero, and '=' marks
    // them: one leftover byte gives two characters and "==".
    const std::uint32_t n =
        (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kAlphabet[(n >> 18) & 63];
    text += kAlphabet[(n >> 12) & 63];
    text += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return text;
}

std::optional<Replay> Replay::FromBase64(const std::string& text, std::string* whyNot) {
  // Empty text passes this test and the loop, and is then refused by Decode as cut short.
  if (text.size() % 4 != 0) return Fail(whyNot, "the replay is not base64"), std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int s[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding only at the very end, and at most two.
      if (c == '=' && i + 4 == text.size() && k >= 2 && (k == 3 || text[i + 3] == '=')) {
        s[k] = 0;
        ++padding;
      } else if ((s[k] = Sextet(c)) < 0) {
        return Fail(whyNot, "the replay is not base64"), std::nullopt;
      }
    }
    const std::uint32_t n = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
    // Padding characters added zero bits, so one byte is dropped for each of them. "QQ==" gives
    // sextets 16, 16, 0, 0, so n is 0x410000 and only 0x41 is kept.
    bytes.push_back(static_cast<std::uint8_t>(n >> 16));
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(n >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(n));
  }
  return Decode(bytes, whyNot);
}

}  // namespace gridfall
