/*
 * Checks an Ogg file through a short-lived OggStream and keeps the compressed bytes with the frame
 * count found.
 */
#include "engine/resources/AudioClipAsset.h"
#include "engine/resources/OggStream.h"

namespace engine {

std::shared_ptr<AudioClipAsset> AudioClipAsset::FromOgg(std::vector<std::uint8_t> bytes,
                                                        std::string& error) {
  const std::unique_ptr<OggStream> stream = OggStream::Open(bytes, error);
  if (!stream) return nullptr;
  const int channels = stream->channels();
  const int rate = stream->rate();
  const std::size_t frames = stream->frames();
  // The layout is read out beforehand because `stream` only views `bytes`, which move into the
  // clip here.
  auto clip = std::make_shared<AudioClipAsset>(Format::Vorbis, channels, rate, 32, std::move(bytes));
  clip->vorbisFrames_ = frames;
  return clip;
}

}  // namespace engine
