// What XScreenSaver's preferences let xscreensaver-getimage hand a hack: a grab of the desktop,
// a picture from the user's image folder, or, when they allow neither, its colour-bars test
// card. The saver never grows a city over the test card: it asks only for what is allowed, and
// with nothing allowed grows on the plain ground.
#pragma once
#include <string>
#include <vector>

namespace gw {

struct ImageSources {
    bool Desktop;           // grabDesktopImages
    bool Images;            // chooseRandomImages, with a folder (or feed) to choose from
    std::string Directory;  // imageDirectory as written
};

// The value of a resource in the text of a resource file (~/.xscreensaver writes "name:",
// the app-defaults file "*name:"); lines joined by a trailing backslash are one. False when
// the file does not set it.
bool FindResource(const std::string& text, const std::string& name, std::string& value);
// What the user's file allows, each preference falling back to the defaults file when the
// user's does not set it (or sets it to something that is not a truth value).
ImageSources ChooseImageSources(const std::string& userText, const std::string& defaultsText);
// The same from ~/.xscreensaver and /etc/X11/app-defaults/XScreenSaver; an image folder that
// is not there allows no images.
ImageSources ReadImageSources();
// The options that make xscreensaver-getimage take only what sources allow (and no video,
// which without a capture device is the test card again).
std::vector<std::string> GetImageOptions(const ImageSources& sources);

}  // namespace gw
