// Engine::VideoPlayer: plays a video clip, decoded on a worker thread, into YCbCr textures drawn
// with the BT.709 shaders, its picture following its sound's clock.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/video/VideoAudioOutput.h"
#include "engine/video/VideoClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Material;
class RawImage;
class Texture2D;

// Plays one clip. Prepare opens it on a worker thread (and decodes its sound whole when there is an
// audio output); the player is prepared once the first pictures can be shown, and PrepareCompleted
// fires. The worker decodes a few pictures ahead; each frame the player shows the latest picture
// whose time has come, uploading its planes to three R8 textures (Y full size, Cb and Cr half
// size). Nothing the player does on the main thread waits for decoding.
//
// Time: with an audio output the clock is the output's playback time (the picture follows the
// sound, whatever the device's pace); without one, or once the sound has run out, it is the engine
// clock. At the end of the clip LoopPointReached fires; a looping player then starts again from
// the start, otherwise it stops, keeping the last picture. A clip that cannot be read fires
// ErrorReceived with the reason (also logged) and stays unprepared.
//
// Showing the picture: GetMaterial() draws through sprite or mesh renderers, GetUIMaterial()
// through UI graphics; SetTargetImage puts both texture and material on a UI raw image. Studio-
// or full-range clips get the matching shader.
class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    const std::shared_ptr<VideoClip>& Clip() const { return clip_; }
    // Stops and forgets the prepared clip.
    void SetClip(std::shared_ptr<VideoClip> clip);
    // Where the clip's sound goes (null: the clip plays silent). Stops the player; the decoding
    // thread hands the output the clip's sound while preparing.
    void SetAudioOutput(std::unique_ptr<IVideoAudioOutput> output);
    IVideoAudioOutput* AudioOutput() const { return audio_.get(); }

    // Starts opening the clip (nothing when already preparing or prepared).
    void Prepare();
    bool IsPrepared() const { return prepared_; }
    // Plays from the current time, preparing first when needed.
    void Play();
    void Pause();
    // Stops, rewinds and forgets the prepared clip.
    void Stop();
    // Playing, or asked to play while preparing.
    bool IsPlaying() const { return playing_ || playRequested_; }
    bool IsLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }

    // Seconds of the clip now (the clock the picture follows).
    double Time() const;
    // Jumps to seconds: the next picture shown is the one on screen at that time.
    void SetTime(double seconds);
    // The picture on screen: its index (frames from the start, -1 before the first) and time.
    std::int64_t Frame() const { return shownIndex_; }
    double FrameTime() const { return shownTime_; }
    // What the prepared clip holds (0 before).
    double Length() const { return length_; }
    double FrameRate() const { return frameRate_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    const std::shared_ptr<Material>& GetUIMaterial() const { return uiMaterial_; }
    // Pictures decoded and waiting, and whether decoding has reached the end of the clip.
    std::size_t BufferedFrames() const;
    bool DecodedToEnd() const;

    // The planes (null before the clip is prepared).
    const std::shared_ptr<Texture2D>& LumaTexture() const { return planeY_; }
    // Shows the video on a UI raw image (null: on none).
    void SetTargetImage(RawImage* image);

    Event<VideoPlayer&>& PrepareCompleted() { return prepareCompleted_; }
    Event<VideoPlayer&>& LoopPointReached() { return loopPointReached_; }
    Event<VideoPlayer&, const std::string&>& ErrorReceived() { return errorReceived_; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Worker;
    void FinishPreparing();
    void StartPlayback();
    void Present(double clock);
    void ReachEnd();
    double EngineClock() const;
    void RestartEngineClock(double from);
    void MakeTextures(int width, int height, bool fullRange);
    void ApplyTarget();
    void StopWorker();

    std::shared_ptr<VideoClip> clip_;
    std::unique_ptr<IVideoAudioOutput> audio_;
    std::unique_ptr<Worker> worker_;
    bool prepared_ = false;
    bool playing_ = false;
    bool playRequested_ = false;
    bool looping_ = false;
    double length_ = 0;
    double frameRate_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool fullRange_ = false;
    double audioLength_ = 0;
    // The engine clock: clip seconds clockBase_ at engine nanoseconds clockStart_.
    double clockBase_ = 0;
    std::int64_t clockStart_ = 0;
    bool onEngineClock_ = true;
    double pausedAt_ = 0;
    std::int64_t shownIndex_ = -1;
    double shownTime_ = 0;
    double shownEnd_ = 0;
    std::shared_ptr<Texture2D> planeY_, planeU_, planeV_;
    std::shared_ptr<Material> material_, uiMaterial_;
    Ref<RawImage> target_;
    Event<VideoPlayer&> prepareCompleted_;
    Event<VideoPlayer&> loopPointReached_;
    Event<VideoPlayer&, const std::string&> errorReceived_;
};

} // namespace Engine
