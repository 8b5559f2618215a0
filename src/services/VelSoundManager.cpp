/*
 * Plays one piece of background music with a timed callback, and effects on a growing pool of
 * channels. The wait for the end of a piece is a task on this component, so stopping the music and
 * cancelling the wait go together.
 */
#include "services/VelSoundManager.h"

#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/GameObject.h"

namespace services {

VelSoundManager& VelSoundManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<VelSoundManager>::Get(engine);
}

engine::AudioSource& VelSoundManager::CreateChannel(const char* name) {
  auto object = engine::GameObject::Create(engine(), name, &gameObject());
  return object->AddComponent<engine::AudioSource>();
}

void VelSoundManager::PlayBackgroundMusic(std::shared_ptr<engine::AudioClipAsset> clip,
                                          bool loop, float volume, Callback callback) {
  m_luaCallback = std::move(callback);
  // Made on first use, even without a clip, and made again if the old channel was destroyed.
  if (!m_background) m_background = engine::Ref<engine::AudioSource>(&CreateChannel("background"));
  if (!clip) return;
  // Cancels the previous piece's wait, which would otherwise call the new callback at the old
  // piece's end.
  StopBackgroundMusic();
  // Read before the clip is moved into the channel.
  const double length = clip->length();
  engine::AudioSource& channel = *m_background.get();
  channel.clip = std::move(clip);
  channel.loop = loop;
  channel.setVolume(volume);
  channel.Play();
  StartTask(CallBackAfter(length));
}

engine::Task VelSoundManager::CallBackAfter(double seconds) {
  co_await engine::WaitSeconds(seconds);
  // A copy: the callback may store another one.
  if (Callback callback = m_luaCallback) callback();
}

void VelSoundManager::StopBackgroundMusic() {
  // Stops every task of this component, so a task added here for another purpose would end with
  // the music.
  StopAllTasks();
  if (m_background) m_background->Stop();
}

void VelSoundManager::PlaySound(std::shared_ptr<engine::AudioClipAsset> clip, float volume) {
  // Channels destroyed by someone else leave the pool.
  std::erase_if(m_sounds, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
  engine::AudioSource* channel = nullptr;
  for (const auto& sound : m_sounds) {
    if (!sound->isPlaying()) {
      channel = sound.get();
      break;
    }
  }
  if (channel == nullptr) {
    channel = &CreateChannel("sound");
    m_sounds.emplace_back(channel);
  }
  if (!clip) return;
  channel->setVolume(volume);
  channel->PlayOneShot(std::move(clip));
}

}  // namespace services
