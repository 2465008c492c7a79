#pragma once

#include <atomic>
#include <string>

namespace citadel {

class SaveStore;

// Plays short sound effects by name. The game talks to whichever controller the front end made current, so the
// battle code never knows whether a device, a recorder or nothing at all is behind it.
class AudioController {
public:
    AudioController() = default;
    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;
    virtual ~AudioController();

    // Starts the named sound at the current volume; a name the controller has no sound for plays nothing.
    virtual void Play(const std::string& name) = 0;

    // Clamped to 0..1; a value that is not a number leaves the volume as it was.
    void SetVolume(float value);
    float GetVolume() const { return volume.load(); }
    // The saved "Audio" switch: 1 is full volume, 0 silence, any other saved value leaves the volume alone.
    // A player who never touched the switch hears sound.
    void FollowAudioSetting(const SaveStore& save);

    // The controller the game plays through, or nullptr when the process has none.
    static AudioController* Current();
    // Passing nullptr detaches; a controller being destroyed detaches itself if it is current.
    static void SetCurrent(AudioController* controller);

private:
    // Read by a device's mixing thread while the game thread may change it.
    std::atomic<float> volume{1.0f};
};

}  // namespace citadel
