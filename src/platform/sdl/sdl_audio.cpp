// The sound device: SDL_mixer channels for effects, a streamed music voice that loops without a
// seam, and the master volume. Nothing here waits for the device: it opens and the clips are
// rendered on a worker thread, and until they are ready the game simply plays in silence.
// Music, once made, is kept in the cache folder and played from there through a read-ahead
// (platform/device/music_cache.h) that a reader thread keeps full.
#include <SDL.h>
#include <SDL_mixer.h>
#if NERILUNE_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/device/music_cache.h"
#include "platform/display.h"
#include "platform/sdl/pcm.h"

namespace nl {

namespace {

constexpr int kChannels = 32;
// Music rendered and kept: the piece playing and the one before it, so that going back to it
// (trying a piece in the music panel and returning) starts at once without making it again.
// A piece it lets go of lives on in the stream while it fades out.
constexpr std::size_t kKeptPieces = 2;
// A piece starts and stops over this many frames, so a change never clicks.
constexpr float kMusicRampFrames = 2048.0f;
// The music's volume follows the master volume over about this many frames.
constexpr float kVolumeRampFrames = 1024.0f;
// A piece played from the cache is read this far ahead (0.75 s), topped up this often.
constexpr std::size_t kReadAheadFrames = 32768;
constexpr auto kTopUpEvery = std::chrono::milliseconds(40);
// The most frames the music voice takes from a piece at a time.
constexpr int kTakeFrames = 4096;

// What the music voice plays: a piece held in memory or one read ahead from the cache.
class Piece {
public:
    virtual ~Piece() = default;
    // The next `frames` frames (at most kTakeFrames), looping at the piece's end; false when
    // they are not ready. The audio thread only.
    virtual bool take(Sint16* out, std::size_t frames) = 0;
    // Reads ahead; false when the piece's file fails. The reader thread only.
    virtual bool top_up() { return true; }
};

class HeldPiece final : public Piece {
public:
    explicit HeldPiece(std::shared_ptr<const Pcm> pcm) : pcm_(std::move(pcm)) {}
    bool take(Sint16* out, std::size_t frames) override {
        const Pcm& pcm = *pcm_;
        for (std::size_t f = 0; f < frames; ++f) {
            if (pcm.size() < 2) {
                out[2 * f] = out[2 * f + 1] = 0;
                continue;
            }
            out[2 * f] = pcm[pos_];
            out[2 * f + 1] = pcm[pos_ + 1];
            pos_ += 2;
            if (pos_ + 1 >= pcm.size()) pos_ = 0;
        }
        return true;
    }

private:
    std::shared_ptr<const Pcm> pcm_;
    std::size_t pos_ = 0;
};

class KeptPiece final : public Piece {
public:
    explicit KeptPiece(std::unique_ptr<PieceFile> file)
        : stream_(std::move(file), kReadAheadFrames) {}
    bool take(Sint16* out, std::size_t frames) override { return stream_.take(out, frames); }
    bool top_up() override { return stream_.top_up(); }

private:
    PieceStream stream_;
};

// The music voice, filled by SDL_mixer's music hook on the audio thread. A new piece waits
// until the old one has faded out, then fades in; the loop is the piece's own. A piece the
// voice lets go of is freed by the reader thread, which holds every piece too, never here.
class MusicStream {
public:
    void play(std::shared_ptr<Piece> piece) {
        std::lock_guard lock(m_);
        next_ = std::move(piece);
        switching_ = true;
    }
    void stop() { play(nullptr); }
    void set_volume(float v) {
        std::lock_guard lock(m_);
        volume_target_ = v;
    }
    // Whether a piece was not ready in time since the last call.
    bool was_late() { return late_.exchange(false, std::memory_order_relaxed); }

    static void hook(void* self, Uint8* stream, int bytes) {
        static_cast<MusicStream*>(self)->fill(reinterpret_cast<Sint16*>(stream),
                                              bytes / static_cast<int>(2 * sizeof(Sint16)));
    }

private:
    void fill(Sint16* out, int frames) {
        std::lock_guard lock(m_);
        // The current piece's frames for the rest of the block, taken as they are first needed
        // and again after a switch; a piece not ready plays silence for them.
        const Sint16* in = nullptr;
        int taken = 0;
        bool ready = false;
        for (int f = 0; f < frames; ++f) {
            if (switching_) {
                gain_ -= 1.0f / kMusicRampFrames;
                if (gain_ <= 0.0f || !current_) {
                    gain_ = 0.0f;
                    current_ = std::move(next_);
                    next_.reset();
                    switching_ = false;
                    taken = 0;
                }
            } else if (gain_ < 1.0f) {
                gain_ = std::min(1.0f, gain_ + 1.0f / kMusicRampFrames);
            }
            volume_ += (volume_target_ - volume_) / kVolumeRampFrames;
            if (!current_) {
                out[2 * f] = out[2 * f + 1] = 0;
                continue;
            }
            if (taken == 0) {
                taken = std::min(frames - f, kTakeFrames);
                ready = current_->take(scratch_.data(), static_cast<std::size_t>(taken));
                if (!ready) late_.store(true, std::memory_order_relaxed);
                in = scratch_.data();
            }
            const float g = gain_ * volume_;
            out[2 * f] = ready ? static_cast<Sint16>(static_cast<float>(in[0]) * g) : 0;
            out[2 * f + 1] = ready ? static_cast<Sint16>(static_cast<float>(in[1]) * g) : 0;
            in += 2;
            --taken;
        }
    }

    std::mutex m_;
    std::shared_ptr<Piece> current_, next_;
    bool switching_ = false;
    float gain_ = 0.0f;
    float volume_ = 1.0f, volume_target_ = 1.0f;
    std::array<Sint16, 2 * kTakeFrames> scratch_{};
    std::atomic<bool> late_{false};
};

class MixerAudio final : public AudioOutput {
public:
    MixerAudio(std::function<void(const std::string&)> note, std::string cache_folder)
        : note_(std::move(note)), owners_(kChannels, nullptr), cache_(std::move(cache_folder)) {
        keeping_ = !cache_.folder().empty();
    }

    ~MixerAudio() override {
        {
            std::lock_guard lock(m_);
            quitting_ = true;
        }
        cv_.notify_all();
        reader_cv_.notify_all();
        if (worker_.joinable()) worker_.join();
        if (reader_.joinable()) reader_.join();  // started by the worker
        if (opened_) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_CloseAudio();
            for (auto& [id, chunk] : chunks_)
                Mix_FreeChunk(chunk.chunk);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // After a failed open the subsystem stays up: quitting it then blocks for a long
        // time on some drivers, and the process end takes it down anyway.
    }

    void clips_registered() override {
        if (worker_.joinable()) return;
        for (ClipId id : clips().all())
            sources_.emplace(id.value, clips().source(id));
        worker_ = std::thread([this] { work(); });
    }

protected:
    void start_voice(ClipId clip, const ClipSource& source, bool loop, float volume,
                     const void* owner) override {
        deliver_note();
        if (source.kind == ClipKind::music) {
            start_music(clip, source, owner);
            return;
        }
        if (!opened_.load(std::memory_order_acquire)) return;  // not ready: this one is silent
        Mix_Chunk* chunk = nullptr;
        {
            std::lock_guard lock(m_);
            if (auto it = chunks_.find(clip.value); it != chunks_.end()) chunk = it->second.chunk;
        }
        if (!chunk) return;
        const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one is dropped
        owners_[static_cast<std::size_t>(ch)] = owner;
        Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }

    void stop_voice(const void* owner) override {
        if (owner == music_owner_) {
            music_owner_ = nullptr;
            {
                std::lock_guard lock(m_);
                wanted_music_ = 0;
            }
            music_.stop();
        }
        if (!opened_.load(std::memory_order_acquire)) return;
        for (int ch = 0; ch < kChannels; ++ch) {
            auto& o = owners_[static_cast<std::size_t>(ch)];
            if (o != owner) continue;
            // A channel reused by another source since belongs to that one now.
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            o = nullptr;
        }
    }

    void apply_master_volume(float v) override {
        deliver_note();
        music_.set_volume(v);
        master_.store(v);
        if (opened_.load(std::memory_order_acquire)) apply_channel_volume();
    }

private:
    struct Chunk {
        std::unique_ptr<Pcm> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    void apply_channel_volume() {
        Mix_MasterVolume(static_cast<int>(std::lround(master_.load() * MIX_MAX_VOLUME)));
    }

    void start_music(ClipId clip, const ClipSource& source, const void* owner) {
        music_owner_ = owner;
        std::shared_ptr<const Pcm> held;
        {
            std::lock_guard lock(m_);
            wanted_music_ = clip.value;
            held = held_piece(clip.value);
            if (!held) (kept(source) ? reads_ : requests_).push_back(clip.value);
        }
        if (held) {
            play_piece(std::make_shared<HeldPiece>(std::move(held)));
        } else {
            music_.stop();  // the old piece fades while the new one is read or made
            cv_.notify_all();
            reader_cv_.notify_all();
        }
    }

    // With m_ held.
    std::shared_ptr<const Pcm> held_piece(std::uint32_t id) {
        for (auto it = pieces_.begin(); it != pieces_.end(); ++it) {
            if (it->first != id) continue;
            pieces_.splice(pieces_.begin(), pieces_, it);
            return it->second;
        }
        return nullptr;
    }

    // The reader holds it first, so that the voice never lets go of the last hold on it.
    void play_piece(std::shared_ptr<Piece> piece) {
        {
            std::lock_guard lock(m_);
            incoming_.push_back(piece);
        }
        reader_cv_.notify_all();
        music_.play(std::move(piece));
    }

    // With m_ held: whether the piece is played from the cache.
    bool kept(const ClipSource& source) const {
        return keeping_ && cache_.keepable(key_of(source));
    }

    // The clips are registered by the time a thread other than the main one asks for a key.
    PieceKey key_of(std::uint32_t id) const { return key_of(sources_.at(id)); }
    static PieceKey key_of(const ClipSource& source) {
        const auto frames = static_cast<std::uint64_t>(std::llround(source.seconds * kAudioRate));
        return PieceKey{source.name, frames * 2, static_cast<std::uint32_t>(kAudioRate),
                        source.code_key};
    }

    // The piece as kept in the cache, checked and read ahead; nullptr with `why`.
    std::shared_ptr<Piece> open_kept(std::uint32_t id, std::string& why) const {
        const PieceKey key = key_of(id);
        if (!cache_.keepable(key)) {
            why = "not a piece that can be kept";
            return nullptr;
        }
        std::unique_ptr<PieceFile> file = cache_.open(key, why);
        if (!file) return nullptr;
        auto piece = std::make_shared<KeptPiece>(std::move(file));
        if (!piece->top_up()) {
            why = "its file cannot be read";
            return nullptr;
        }
        return piece;
    }

    // Makes a piece straight into the cache, a block at a time, and opens it from there;
    // nullptr when it cannot be kept (then nothing more is kept this run, and pieces are made
    // in memory).
    std::shared_ptr<Piece> make_kept(std::uint32_t id) {
        const PieceKey key = key_of(id);
        std::string why;
        std::shared_ptr<Piece> piece;
        if (std::unique_ptr<PieceWriter> writer = cache_.begin(key, why)) {
            std::vector<std::int16_t> block;
            sources_.at(id).render([&](const float* samples, std::size_t count) {
                block.resize(count);
                to_pcm16(samples, count, block.data());
                writer->add(block.data(), count);
            });
            if (writer->finish(why)) piece = open_kept(id, why);
        }
        if (!piece) {
            post_note("music " + key.name + ": cannot keep it in the cache (" + why +
                      "); music plays from memory");
            std::lock_guard lock(m_);
            keeping_ = false;
        }
        return piece;
    }

    // Makes a piece to be played from memory.
    std::shared_ptr<const Pcm> make_held(std::uint32_t id) const {
        auto pcm = std::make_shared<Pcm>();
        pcm->reserve(key_of(id).samples);
        sources_.at(id).render(
            [&pcm](const float* samples, std::size_t count) { pcm->append(samples, count); });
        pcm->finish();
        return pcm;
    }

    void work() {
        // The clips are made at this rate and layout; SDL converts if the device differs.
        if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            post_note(std::string("no sound device (") + Mix_GetError() +
                      "); the game runs silent");
            return;
        }
        Mix_AllocateChannels(kChannels);
        Mix_HookMusic(&MusicStream::hook, &music_);
        reader_ = std::thread([this] { read_ahead(); });
        for (const auto& [id, source] : sources_) {
            if (source.kind != ClipKind::effect) continue;
            Chunk c;
            c.pcm = std::make_unique<Pcm>(render_whole(source));
            c.chunk = Mix_QuickLoad_RAW(
                reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(c.pcm->data())),
                static_cast<Uint32>(c.pcm->bytes()));
            std::lock_guard lock(m_);
            if (c.chunk) chunks_.emplace(id, std::move(c));
        }
        opened_.store(true, std::memory_order_release);
        apply_channel_volume();  // whatever the game set meanwhile; either thread may win

        std::unique_lock lock(m_);
        while (true) {
            cv_.wait(lock, [this] { return quitting_ || !requests_.empty(); });
            if (quitting_) return;
            const std::uint32_t id = requests_.front();
            requests_.pop_front();
            if (id != wanted_music_ || held_piece(id)) continue;  // chosen again or away
            const bool keeping = kept(sources_.at(id));
            lock.unlock();
            // Asked for again while it was being made, it may be kept by now.
            std::string why;
            std::shared_ptr<Piece> piece = keeping ? open_kept(id, why) : nullptr;
            if (!piece && keeping) piece = make_kept(id);
            std::shared_ptr<const Pcm> pcm = piece ? nullptr : make_held(id);
            lock.lock();
            if (!piece) {
                pieces_.emplace_front(id, pcm);
                if (pieces_.size() > kKeptPieces) pieces_.pop_back();
                piece = std::make_shared<HeldPiece>(pcm);
            }
            if (id != wanted_music_) continue;
            lock.unlock();
            play_piece(std::move(piece));
            lock.lock();
        }
    }

    // The reader thread: opens kept pieces, tops up what plays from the cache, and frees the
    // pieces the music voice let go of.
    void read_ahead() {
        std::vector<std::shared_ptr<Piece>> held;
        std::set<std::uint32_t> noted;  // pieces whose file was found wanting
        std::unique_lock lock(m_);
        while (!quitting_) {
            for (auto& piece : incoming_)
                held.push_back(std::move(piece));
            incoming_.clear();
            if (!reads_.empty()) {
                const std::uint32_t id = reads_.front();
                reads_.pop_front();
                if (id != wanted_music_ || held_piece(id)) continue;
                lock.unlock();
                std::string why;
                std::shared_ptr<Piece> piece = open_kept(id, why);
                // Once a piece: asked for again while it is made, it is simply not kept yet.
                if (!piece && noted.insert(id).second)
                    post_note("music " + key_of(id).name + ": " + why + "; making it");
                lock.lock();
                if (!piece) {
                    requests_.push_back(id);
                    cv_.notify_all();
                } else if (id == wanted_music_) {
                    held.push_back(piece);
                    lock.unlock();
                    music_.play(std::move(piece));
                    lock.lock();
                }
                continue;
            }
            lock.unlock();
            std::erase_if(held, [](const std::shared_ptr<Piece>& p) { return p.use_count() == 1; });
            bool failed = false;
            for (const auto& piece : held)
                failed = !piece->top_up() || failed;
            lock.lock();
            if (failed && keeping_) {
                // The file went bad under it: make the piece again and keep nothing more.
                keeping_ = false;
                pending_notes_.push_back("music: a kept piece cannot be read any more; "
                                         "music plays from memory");
                if (wanted_music_) requests_.push_back(wanted_music_);
                cv_.notify_all();
            }
            auto woken = [this] { return quitting_ || !reads_.empty() || !incoming_.empty(); };
            if (held.empty()) {
                reader_cv_.wait(lock, woken);
            } else {
                reader_cv_.wait_for(lock, kTopUpEvery, woken);
            }
        }
    }

    void post_note(std::string text) {
        std::lock_guard lock(m_);
        pending_notes_.push_back(std::move(text));
    }
    // The log belongs to the main thread: a note from another thread waits for its next call.
    void deliver_note() {
        std::vector<std::string> notes;
        {
            std::lock_guard lock(m_);
            notes.swap(pending_notes_);
        }
        if (music_.was_late() && !told_late_) {
            told_late_ = true;
            notes.push_back("music: the cache was read late; a moment of it played silent");
        }
        if (!note_) return;
        for (const std::string& text : notes)
            note_(text);
    }

    std::function<void(const std::string&)> note_;
    // Copies made at registration, so the worker never reads the library the game holds.
    std::map<std::uint32_t, ClipSource> sources_;
    std::vector<const void*> owners_;  // main thread only
    const void* music_owner_ = nullptr;
    bool told_late_ = false;  // main thread only
    MusicStream music_;
    const MusicCache cache_;

    std::mutex m_;
    std::condition_variable cv_;
    bool quitting_ = false;
    std::condition_variable reader_cv_;
    std::vector<std::string> pending_notes_;
    std::map<std::uint32_t, Chunk> chunks_;
    std::deque<std::uint32_t> requests_;  // music to make (the worker)
    std::deque<std::uint32_t> reads_;     // music to open from the cache (the reader)
    std::vector<std::shared_ptr<Piece>> incoming_;  // pieces handed out, for the reader to hold
    bool keeping_ = false;                // music is kept in the cache and played from there
    std::uint32_t wanted_music_ = 0;
    // Pieces played from memory (when nothing is kept), newest first.
    std::list<std::pair<std::uint32_t, std::shared_ptr<const Pcm>>> pieces_;
    std::atomic<bool> opened_{false};
    std::atomic<float> master_{1.0f};
    std::thread worker_;
    std::thread reader_;
};

#if NERILUNE_HAVE_ALSA
// ALSA writes straight to standard error, most loudly on a machine without a sound card, where
// the game simply runs silent. Its lines go to SDL's audio log at debug level instead.
void alsa_to_sdl_log(const char* file, int line, const char* function, int err, const char* fmt,
                     ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "ALSA %s:%d (%s): %s%s%s", file, line, function, text,
                 err ? ": " : "", err ? snd_strerror(err) : "");
}
#endif

}  // namespace

std::unique_ptr<AudioOutput> open_sdl_audio(std::function<void(const std::string&)> note,
                                            std::string cache_folder) {
#if NERILUNE_HAVE_ALSA
    snd_lib_error_set_handler(&alsa_to_sdl_log);
#endif
    // The subsystem comes up on the main thread, as SDL wants; the device opens on the worker.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (note) note(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        return std::make_unique<SilentAudio>();
    }
    return std::make_unique<MixerAudio>(std::move(note), std::move(cache_folder));
}

}  // namespace nl
