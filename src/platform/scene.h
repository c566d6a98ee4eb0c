// Scenes by name, and leaving the program.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace sv {

namespace SceneManager {
using Builder = std::function<void()>;
void Register(std::string name, Builder build);
// The change happens at the end of the frame; objects that survive stay.
void LoadScene(std::string_view name);
const std::string& activeScene();
}  // namespace SceneManager

namespace Application {
void Quit();
bool quitRequested();
}  // namespace Application

}  // namespace sv
