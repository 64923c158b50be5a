// Helpers of the menu and screen tests: the open screens of a dump, and a saved grid game one move
// from its end.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gridfall::testing {

using Names = std::vector<std::string>;

// The names of the open screens of a dump, top first.
inline std::vector<std::string> ScreenNames(const nlohmann::json& dump) {
  std::vector<std::string> names;
  for (const auto& screen : dump["screens"]) names.push_back(screen["name"]);
  return names;
}

// The named button of the open screens, or null.
inline nlohmann::json ShownButton(const nlohmann::json& dump, const std::string& name) {
  for (const auto& screen : dump["screens"])
    for (const auto& button : screen["buttons"])
      if (button["name"] == name) return button;
  return nullptr;
}

// A Classic game whose board is filled but for every other cell: tray piece 0, one cell, goes on
// [0, 0] and clears nothing, and the 3 × 3 piece left in the tray then fits nowhere.
inline nlohmann::json LastMoveSave() {
  nlohmann::json matrix = nlohmann::json::array();
  for (int c = 0; c < 10; ++c) {
    nlohmann::json column = nlohmann::json::array();
    for (int r = 0; r < 10; ++r)
      column.push_back((c + r) % 2 == 0 ? nlohmann::json(nullptr)
                                        : nlohmann::json{{"shapeColorName", (c + r) % 7}, {"bombCount", 0}});
    matrix.push_back(column);
  }
  const nlohmann::json pieces = nlohmann::json::array(
      {{{"matrix", {{1}}}, {"blockColor", 2}}, {{"matrix", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, {"blockColor", 4}}});
  return {{"ProgressData",
           {{"progressClassic",
             {{"matrix", matrix}, {"blockList", pieces}, {"pointsScored", 321}, {"bombGenerateCount", 0}}},
            {"progressBomb", nullptr},
            {"progressHard", nullptr},
            {"progressTumble", nullptr}}}};
}

// A falling-block game whose well is filled up to row 3, each row short of one cell so that none
// clears: the next piece locks near the top and ends the game.
inline nlohmann::json TumbleNearTheTop() {
  nlohmann::json matrix = nlohmann::json::array();
  for (int r = 0; r < 21; ++r) {
    nlohmann::json row = nlohmann::json::array();
    for (int c = 0; c < 10; ++c)
      row.push_back(r < 3 || c == r % 10 ? nlohmann::json(nullptr)
                                         : nlohmann::json{{"shapeColorName", (r + c) % 7}, {"bombCount", 0}});
    matrix.push_back(row);
  }
  return {{"ProgressData",
           {{"progressClassic", nullptr},
            {"progressBomb", nullptr},
            {"progressHard", nullptr},
            {"progressTumble",
             {{"matrix", matrix},
              {"currentBlockID", 1},
              {"currentGridX", 5},
              {"currentGridY", 1},
              {"nextBlockID", 3},
              {"pointsScored", 40},
              {"rowsCleared", 1}}}}}};
}

}  // namespace gridfall::testing
