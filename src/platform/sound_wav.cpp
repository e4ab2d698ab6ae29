// The speaker recorded into a WAV file: the samples are written as the run
// goes (silence or the tone up to each speaker change), and the header's
// lengths are filled in at the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound.h"

namespace {

constexpr uint32_t kHeaderBytes = 44;
// The most samples a WAV file's 32-bit lengths can count.
constexpr uint64_t kMaxSamples = (0xFFFFFFFFull - kHeaderBytes) / 2;

void put16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t> &out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_tag(std::vector<uint8_t> &out, const char *tag) { out.insert(out.end(), tag, tag + 4); }

// RIFF header of 16-bit mono PCM with `samples` samples.
std::vector<uint8_t> wav_header(uint64_t samples) {
  auto data = static_cast<uint32_t>(samples * 2);
  std::vector<uint8_t> h;
  put_tag(h, "RIFF");
  put32(h, data + kHeaderBytes - 8);
  put_tag(h, "WAVE");
  put_tag(h, "fmt ");
  put32(h, 16);                   // format chunk size
  put16(h, 1);                    // PCM
  put16(h, 1);                    // mono
  put32(h, WavSound::rate);       // samples a second
  put32(h, WavSound::rate * 2);   // bytes a second
  put16(h, 2);                    // bytes a sample
  put16(h, 16);                   // bits a sample
  put_tag(h, "data");
  put32(h, data);
  return h;
}

uint64_t sample_at(double tick) {
  double n = tick * tick_seconds * WavSound::rate;
  if (!(n > 0)) return 0;
  return n < static_cast<double>(kMaxSamples) ? static_cast<uint64_t>(std::llround(n)) : kMaxSamples;
}

}  // namespace

WavSound::WavSound(std::FILE *file, std::function<double()> ticks) : file_(file), ticks_(std::move(ticks)) {
  std::vector<uint8_t> h = wav_header(0);
  std::fwrite(h.data(), 1, h.size(), file_);
}

void WavSound::render_to(double tick) {
  uint64_t end = sample_at(tick);
  if (end <= written_) return;
  double cycles_per_sample = divisor_ ? timer_hz / divisor_ / rate : 0;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(std::min<uint64_t>(end - written_, 1 << 16)) * 2);
  for (uint64_t n = written_; n < end; ++n) {
    int16_t v = 0;
    if (divisor_) {
      // Each sample is taken in the middle of its period of time, so no
      // sample falls on the wave's edge.
      double phase = (static_cast<double>(n - tone_start_) + 0.5) * cycles_per_sample;
      v = phase - std::floor(phase) < 0.5 ? tone_amplitude : static_cast<int16_t>(-tone_amplitude);
    }
    put16(out, static_cast<uint16_t>(v));
    if (out.size() >= (1 << 17)) {
      std::fwrite(out.data(), 1, out.size(), file_);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), file_);
  written_ = end;
}

void WavSound::on(uint16_t divisor) {
  if (!file_ || divisor == divisor_) return;
  render_to(ticks_());
  divisor_ = divisor;
  tone_start_ = written_;
}

void WavSound::off() {
  if (!file_ || divisor_ == 0) return;
  render_to(ticks_());
  divisor_ = 0;
}

void WavSound::finish() {
  if (!file_) return;
  render_to(ticks_());
  std::vector<uint8_t> h = wav_header(written_);
  if (std::fseek(file_, 0, SEEK_SET) == 0) std::fwrite(h.data(), 1, h.size(), file_);
  std::fclose(file_);
  file_ = nullptr;
}
