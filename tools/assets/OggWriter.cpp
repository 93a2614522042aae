/*
 * Turns mono float samples into a complete Ogg Vorbis stream held in a string. The constructor
 * writes the headers, write() feeds samples in pieces, and finish() closes the stream and hands
 * over the bytes. Samples become blocks, blocks become packets and packets become pages, which are
 * appended in order.
 */
#include "tools/assets/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace {

class Encoder {
 public:
  Encoder(int rate, float quality) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, 1, rate, quality) != 0) {
      // A constructor that throws gets no destructor call, so the info has to be cleared here.
      vorbis_info_clear(&info_);
      throw std::runtime_error("ogg: unsupported encoder settings");
    }
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, OggWriter::SERIAL);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
    // A decoder needs these three packets first and in this order.
    ogg_stream_packetin(&stream_, &header);
    ogg_stream_packetin(&stream_, &commentHeader);
    ogg_stream_packetin(&stream_, &codeHeader);
    // Flushing emits the headers even though their page is not full, so audio starts on a new page
    // as the format demands.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page)) append(page);
  }

  // Tears down in reverse order of setup, because the later structures refer to the earlier ones.
  ~Encoder() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }

  // The count must be above 0: reporting 0 samples tells the library that the stream has ended.
  void write(const float* samples, int count) {
    float** buffer = vorbis_analysis_buffer(&dsp_, std::max(count, 1));
    std::copy(samples, samples + count, buffer[0]);
    vorbis_analysis_wrote(&dsp_, count);
    drain();
  }

  // Called once and last, since it ends the stream and moves the bytes out.
  std::string finish() {
    vorbis_analysis_wrote(&dsp_, 0);
    drain();
    return std::move(bytes_);
  }

 private:
  void append(const ogg_page& page) {
    bytes_.append(reinterpret_cast<const char*>(page.header), page.header_len);
    bytes_.append(reinterpret_cast<const char*>(page.body), page.body_len);
  }

  // Takes out whatever is ready now. A page normally appears only when it is full; the packet
  // marked as the last one forces out the rest.
  void drain() {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page)) append(page);
      }
    }
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  std::string bytes_;
};

}  // namespace

std::string OggWriter::encode(const std::vector<float>& samples, int rate, float quality) {
  Encoder encoder(rate, quality);
  // 10000 samples go in as 4096, 4096 and 1808; an empty vector skips the loop and yields a stream
  // without sound.
  const int chunk = 4096;
  for (std::size_t at = 0; at < samples.size(); at += chunk) {
    encoder.write(samples.data() + at, static_cast<int>(std::min<std::size_t>(chunk, samples.size() - at)));
  }
  return encoder.finish();
}
