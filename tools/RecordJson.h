// The record files as JSON, for the record file inspector: field names as keys, none as null.
#pragma once

#include <stdexcept>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "records/GameData.h"
#include "records/ProgressData.h"

namespace gridfall {

class RecordJson {
 public:
  using Json = nlohmann::ordered_json;
  using Record = std::variant<GameData, ProgressData>;

  // A JSON document that is not a record; the message names the offending field.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // {"GameData": {...}} and {"ProgressData": {...}}; 2-D arrays are nested by their first index.
  static Json ToJson(const GameData& record);
  static Json ToJson(const ProgressData& record);
  // Indented text in which every array of cells or values stays on one line, so a board reads as a grid.
  static std::string Format(const Json& document);
  // The inverse: every field must be there with a value of its type, and nothing else.
  static Record FromJson(const Json& document);
};

}  // namespace gridfall
