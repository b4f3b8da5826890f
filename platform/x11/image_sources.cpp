/*
 * Works out which image sources XScreenSaver's preferences allow and words them as command-line
 * options. FindResource reads one value out of a resource text, and Preference and
 * ChooseImageSources use it to put the user's text before the defaults, without touching the disk.
 * ReadImageSources supplies both texts and then checks that the folder exists; its result is what
 * GetImageOptions expects.
 */
#include "platform/x11/image_sources.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gw {

namespace {

const char* const DefaultsFile = "/etc/X11/app-defaults/XScreenSaver";

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The resource's name without the program or class part: "*grabDesktopImages" and
// "xscreensaver.grabDesktopImages" both name grabDesktopImages.
std::string LastNamePart(const std::string& name) {
    std::size_t cut = name.find_last_of("*.");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// 1 true, 0 false, -1 neither (as Xt reads a Boolean resource).
int TruthOf(std::string value) {
    // Only ASCII letters are lowered, so the result does not depend on the locale.
    for (char& c : value) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (value == "true" || value == "on" || value == "yes" || value == "1") return 1;
    if (value == "false" || value == "off" || value == "no" || value == "0") return 0;
    return -1;
}

// A user's "off" is final, while "maybe" counts as unset and lets the defaults decide. With no
// truth value in either text the answer is false.
bool Preference(const std::string& user, const std::string& defaults, const char* name) {
    std::string value;
    int truth = FindResource(user, name, value) ? TruthOf(value) : -1;
    if (truth < 0 && FindResource(defaults, name, value)) truth = TruthOf(value);
    return truth == 1;
}

// A file that cannot be opened gives an empty text, in which FindResource finds nothing, so it
// acts like a file without settings.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    return text.str();
}

// HOME comes before the password database; the result is empty when neither names a folder, and
// the user's file is then not looked for.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool IsFeed(const std::string& place) {
    return place.rfind("http://", 0) == 0 || place.rfind("https://", 0) == 0;
}

// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

// Leaves value untouched when the name is not found.
bool FindResource(const std::string& text, const std::string& name, std::string& value) {
    std::istringstream lines(text);
    std::string line, logical;
    bool found = false;
    while (std::getline(lines, line)) {
        // The carriage return goes first, or it would hide a continuation backslash in a file with
        // CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.back() == '\\') {
            logical += line.substr(0, line.size() - 1);
            continue;
        }
        logical += line;
        std::string entry = Trim(logical);
        logical.clear();
        // Tested on the joined line, so a comment that ends in a backslash takes the next line
        // with it.
        if (entry.empty() || entry[0] == '!' || entry[0] == '#') continue;
        // The first colon ends the name; later ones, as in a feed's address, stay in the value.
        std::size_t colon = entry.find(':');
        if (colon == std::string::npos || LastNamePart(Trim(entry.substr(0, colon))) != name) continue;
        // A later line sets it again, as the resource manager reads the file.
        value = Trim(entry.substr(colon + 1));
        found = true;
    }
    return found;
}

ImageSources ChooseImageSources(const std::string& userText, const std::string& defaultsText) {
    ImageSources sources = {};
    sources.Desktop = Preference(userText, defaultsText, "grabDesktopImages");
    std::string folder;
    // Here being set is enough: an empty imageDirectory in the user's text hides the default
    // folder and so turns Images off.
    if (!FindResource(userText, "imageDirectory", folder)) FindResource(defaultsText, "imageDirectory", folder);
    sources.Directory = folder;
    // Images allowed without a folder to choose from give the test card as well.
    sources.Images = Preference(userText, defaultsText, "chooseRandomImages") && !folder.empty();
    return sources;
}

ImageSources ReadImageSources() {
    std::string home = HomeFolder();
    ImageSources sources =
        ChooseImageSources(home.empty() ? "" : ReadText(home + "/.xscreensaver"), ReadText(DefaultsFile));
    // A feed has no folder on disk to check, so it is accepted as it stands.
    if (sources.Images && !IsFeed(sources.Directory)) {
        std::string folder = sources.Directory;
        // Keeps the slash: "~/Pictures" with the home "/home/u" becomes "/home/u/Pictures".
        // Directory itself stays as written.
        if (folder.rfind("~/", 0) == 0) folder = home + folder.substr(1);
        sources.Images = IsFolder(folder);
    }
    return sources;
}

std::vector<std::string> GetImageOptions(const ImageSources& sources) {
    // Both choices are spelt out even when off, so neither is left to the program's own default.
    return {sources.Desktop ? "--desktop" : "--no-desktop", sources.Images ? "--images" : "--no-images",
            "--no-video"};
}

}  // namespace gw
