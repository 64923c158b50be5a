// Drags a tray piece onto a board cell through real touches, as a player's finger would.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class Block;
class Engine;

class TrayPlacement {
 public:
  TrayPlacement(Engine& engine, std::function<void(long frames)> runFrames)
      : engine_(engine), runFrames_(std::move(runFrames)) {}

  // Touches the piece in SLOT, moves the finger so that the piece's top-left bounding-box cell lies
  // over board cell [column, row], and lifts it. Whether the piece fits is the game's business;
  // false (with `error`) only when there is no grid game or no piece in that slot.
  bool Place(int slot, int column, int row, std::string& error);
  // Touches the piece in SLOT and lets it go with its centre over the magic hat.
  bool DropOnHat(int slot, std::string& error);

 private:
  // Presses on the piece once it rests in its slot; none (with `error`) without a game or a piece,
  // also when the frames run meanwhile removed either.
  Ref<Block> PickUp(int slot, std::string& error);
  // Moves the finger so that the lifted piece stands at `piecePosition`, and lifts the finger there;
  // false (with `error`) when the game has gone.
  bool DragTo(Vec3 piecePosition, std::string& error);

  Engine& engine_;
  std::function<void(long)> runFrames_;
};

}  // namespace gridfall
