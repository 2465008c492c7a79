#pragma once

#include <atomic>
#include <string>

namespace citadel {

class SaveStore;

// Plays sound effects and a looping music track by name. The game talks to whichever controller the front end made
// current, so the battle code never knows whether a device, a recorder or nothing at all is behind it.
class AudioController {
public:
    AudioController() = default;
    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;
    virtual ~AudioController();

    // Starts the named sound effect at the current effect volume; a name without a sound plays nothing.
    virtual void Play(const std::string& name) = 0;
    // Loops the named music, taking over from what played before; asking for the track already playing changes
    // nothing, so that screens sharing a track hand it on without a restart. An empty name lets the music end.
    virtual void PlayMusic(const std::string& name) = 0;

    // Each clamped to 0..1; a value that is not a number leaves the volume as it was.
    void SetSFXVolume(float value);
    void SetMusicVolume(float value);
    float GetSFXVolume() const { return sfxVolume.load(); }
    float GetMusicVolume() const { return musicVolume.load(); }
    // The saved "Audio" switch sets both volumes: 1 is full volume, 0 silence, any other saved value leaves them
    // alone. A player who never touched the switch hears sound.
    void FollowAudioSetting(const SaveStore& save);

    // The controller the game plays through, or nullptr when the process has none.
    static AudioController* Current();
    // Passing nullptr detaches; a controller being destroyed detaches itself if it is current.
    static void SetCurrent(AudioController* controller);
    // Play `name` through the current controller. A component names its clip in content and may leave it empty:
    // an empty name plays nothing. False when the process has no controller to play through.
    static bool PlayCurrent(const std::string& name);
    // Hands `name` to the current controller's music, which an empty name lets end; false without a controller.
    static bool PlayCurrentMusic(const std::string& name);

private:
    static void Store(std::atomic<float>& volume, float value);

    // Read by a device's mixing thread while the game thread may change them.
    std::atomic<float> sfxVolume{1.0f};
    std::atomic<float> musicVolume{1.0f};
};

}  // namespace citadel
