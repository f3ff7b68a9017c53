/*
 * Makes a folder with a unique name under the temporary folder or a given parent, and hands out
 * paths inside it for writing, reading, checking and listing files. On destruction it gives the
 * owner full permissions on everything inside and then deletes the whole tree. The static helpers
 * use the C runtime's mkdir and opendir rather than std::filesystem. Like the member reads and
 * writes, they report failure by throwing std::runtime_error.
 */
#include "Scratch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <dirent.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif

namespace fs = std::filesystem;

Scratch::Scratch() : Scratch(fs::temp_directory_path().string()) {}

Scratch::Scratch(const std::string& parent) {
    // The counter is shared by every instance, so two folders made in the same clock tick still
    // get different names. Being atomic, it also keeps constructors on parallel threads from
    // drawing the same number.
    static std::atomic<unsigned> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0;; ++attempt) {
        fs::path folder = fs::path(parent) /
                          ("pellando-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        // create_directory returns false when the name is already taken, so a collision just moves
        // on to the next counter value. Attempts 0 to 101 make 102 tries before the constructor
        // throws. Other filesystem errors throw from create_directory itself.
        if (fs::create_directory(folder)) {
            root_ = folder.string();
            return;
        }
        if (attempt > 100) throw std::runtime_error("cannot make a scratch folder");
    }
}

Scratch::~Scratch() {
    std::error_code ignored;
    // Tests take write permission away; give it back so everything goes.
    for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // nofollow changes a symbolic link itself rather than its target. Every error goes into
        // `ignored`, so the destructor never throws.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                        ignored);
    }
    // The iterator visits only what lies inside the root, so the root gets its permissions back in
    // a separate call.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string Scratch::path(const std::string& name) const {
    return name.empty() ? root_ : (fs::path(root_) / name).string();
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path(name));
}

std::string Scratch::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path(name));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Scratch::exists(const std::string& name) const {
    std::error_code ignored;
    // symlink_status lets a dangling symbolic link count as existing.
    return fs::exists(fs::symlink_status(path(name), ignored));
}

std::vector<std::string> Scratch::names() const {
    std::vector<std::string> result;
    // Unlike NamesIn, this throws filesystem_error when the folder cannot be listed.
    for (const auto& entry : fs::directory_iterator(root_)) result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

void Scratch::MakeFolder(const std::string& path) {
#ifdef _WIN32
    int made = _mkdir(path.c_str());
#else
    // The process umask still reduces the 0777 mode.
    int made = mkdir(path.c_str(), 0777);
#endif
    if (made != 0) throw std::runtime_error("cannot make the folder " + path);
}

std::vector<std::string> Scratch::NamesIn(const std::string& folder) {
    std::vector<std::string> result;
    DIR* listing = opendir(folder.c_str());
    if (!listing) throw std::runtime_error("cannot list " + folder);
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") result.push_back(name);
    }
    closedir(listing);
    std::sort(result.begin(), result.end());
    return result;
}
