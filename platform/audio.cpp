#include "platform/audio.h"

#include "platform/mixer.h"

#include <SDL.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tapfall {
namespace {

// Asked for; the device may change the rate and the channels, and clips are converted to
// whatever it has. 512 frames is about 11 ms at 48 kHz: a tap is heard with its touch.
constexpr int kRate = 48000;
constexpr Uint8 kChannels = 2;
constexpr Uint16 kBufferFrames = 512;

// A WAV file as interleaved float samples in the device's rate and channels.
std::optional<std::vector<float>> decodeWav(const std::filesystem::path& file,
                                            const SDL_AudioSpec& device, std::string& why) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &data, &bytes)) {
        why = SDL_GetError();
        return std::nullopt;
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> freeWav(data, &SDL_FreeWAV);
    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_F32SYS, device.channels,
                           device.freq),
        &SDL_FreeAudioStream);
    if (!stream || SDL_AudioStreamPut(stream.get(), data, static_cast<int>(bytes)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        why = SDL_GetError();
        return std::nullopt;
    }
    std::vector<float> samples(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) /
                               sizeof(float));
    const int got = SDL_AudioStreamGet(stream.get(), samples.data(),
                                       static_cast<int>(samples.size() * sizeof(float)));
    if (got < 0) {
        why = SDL_GetError();
        return std::nullopt;
    }
    samples.resize(static_cast<std::size_t>(got) / sizeof(float));
    return samples;
}

class SdlAudio final : public AudioSink {
public:
    SdlAudio(Content& content, Log& log) : content_(content), log_(log) {}
    ~SdlAudio() override {
        if (device_) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = kBufferFrames;
        want.callback = &SdlAudio::fill;
        want.userdata = this;
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &want, &deviceFormat_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (!device_) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void play(const SoundClip& clip, float volume, bool oneShot,
              const SoundPlayer& player) override {
        const std::vector<float>* samples = decoded(clip.path);
        if (!samples) return;
        // The mixer runs on SDL's audio thread, which holds this lock while it mixes.
        SDL_LockAudioDevice(device_);
        voices_.start({*samples, 0, volume, oneShot, &player});
        SDL_UnlockAudioDevice(device_);
    }

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        // The device's format is AUDIO_F32SYS: SDL hands over a buffer of floats.
        static_cast<SdlAudio*>(self)->voices_.mix(
            {reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)});
    }

    // The clip's samples, read on its first play; null for a clip that cannot be read, which
    // is told once.
    const std::vector<float>* decoded(const std::string& path) {
        auto it = clips_.find(path);
        if (it == clips_.end()) {
            std::string why;
            std::optional<std::vector<float>> samples;
            try {
                samples = decodeWav(content_.resolve(path), deviceFormat_, why);
            } catch (const ContentError& e) {
                why = e.what();
            }
            if (!samples) log_.error("sound: cannot read " + path + ": " + why);
            it = clips_.emplace(path, std::move(samples)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    Content& content_;
    Log& log_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceFormat_{};
    VoiceList voices_;
    std::map<std::string, std::optional<std::vector<float>>> clips_; // entries never move
};

} // namespace

std::unique_ptr<AudioSink> openAudio(Content& content, Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.info(std::string("sound: no audio (") + SDL_GetError() + "), the game runs silent");
        return nullptr;
    }
    auto audio = std::make_unique<SdlAudio>(content, log);
    if (!audio->open()) {
        log.info(std::string("sound: no audio device (") + SDL_GetError() +
                 "), the game runs silent");
        return nullptr;
    }
    return audio;
}

} // namespace tapfall
