#pragma once
// Plays a list of movies one after another, full screen: each frame is
// decoded into the display's back buffer, centred, and the window is told
// which rectangles changed. The movie's sound plays through the sound
// manager's driver. The movie window holds one player, calls update once per
// frame and skips to the next movie on a key or mouse press.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/movie/InvalidationTarget.h"
#include "halcyx/string/WideString.h"

namespace platform {
class AudioMixer;
class MovieDecoder;
} // namespace platform

namespace halcyx {

class Display;

class MoviePlayer {
public:
    MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;
    // Closes the movie.
    ~MoviePlayer();

    // Plays the list on the display (not retained); true when the first movie opened.
    bool play(Display* display, const std::vector<WideString>& movies);
    // Shows the next frame when it is due and reports the changed region to the window.
    void update(InvalidationTarget& window);
    // True when no movie is open or the last movie has been passed.
    bool isDone() const;
    // Skips to the next movie.
    void nextMovie();
    // Holds or lets go on the open movie.
    void pause(bool paused);
    // Closes the movie and forgets the file; the index goes back to 0.
    void close();

    // Size of the open movie.
    int32_t movieWidth() const { return movieWidth_; }
    int32_t movieHeight() const { return movieHeight_; }
    // Index of the current movie in the list.
    int32_t index() const { return index_; }

private:
    void openMovie(int32_t index);
    void closeDecoder();

    Display* display_ = nullptr;
    int32_t movieWidth_ = 0;
    int32_t movieHeight_ = 0;
    std::vector<WideString> movies_;
    RefPtr<File> heldFile_;
    std::unique_ptr<platform::MovieDecoder> movie_;
    int32_t index_ = 0;
    platform::AudioMixer* sound_ = nullptr;
};

} // namespace halcyx
