// A resources folder of its own for a test: scene and template files written
// on the spot, removed afterwards.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/resources.h"

namespace svtest {

class SceneFiles {
 public:
  SceneFiles() {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("starveil_scene_files_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    sv::Resources::SetRoot(dir_.string());
  }
  ~SceneFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;

  void Write(const std::string& relativePath, const std::string& text) const {
    std::ofstream(dir_ / relativePath, std::ios::binary) << text;
  }
  std::string templates() const { return (dir_ / "templates").string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace svtest
