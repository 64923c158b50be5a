// The 10 × 10 board: builds its cells, maps a dragged piece onto them, places it, clears full lines,
// counts bombs down and answers which tray piece still fits.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "grid/core/FitRules.h"
#include "grid/core/GridState.h"
#include "grid/core/ShapeMatrix.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"
#include "platform/Prefab.h"
#include "platform/Sprite.h"
#include "records/GameMode.h"
#include "records/GameProgressGrid.h"

namespace gridfall {

class Block;
class BlockList;
class SoundSource;
class SpriteRenderer;
class Tile;

class Board : public Component {
 public:
  static constexpr int matrixWidth = FitRules::kColumns;
  static constexpr int matrixHeight = FitRules::kRows;
  template <class T>
  using Cells = std::array<std::array<T, matrixHeight>, matrixWidth>;  // [column][row]

  // A cleared cell as its shrink completion receives it.
  struct ClearedTile {
    int i = 0;
    int j = 0;
    ObjectHandle Tile;
  };

  GameMode gameMode = GameMode::Classic;
  ObjectHandle sampleTile1, sampleTile2;  // template cells in the board background: size and gap
  ObjectHandle boardBgrRT;
  Cells<ObjectHandle> matrix{};   // background cells
  Cells<Ref<Tile>> matrixFill{};  // filled cells; none = free
  int bombGenerateCount = 0;      // placements since the last new bomb
  Ref<BlockList> blockList;       // set by the scene: game over is no tray piece fitting

  // The cell size and gap, shared with the tray; they keep their values for the process.
  inline static float tileWidth = 0;
  inline static float tileHeight = 0;
  inline static float padding = 0;

  Prefab tilePrefab;
  std::vector<ObjectHandle> highlightedTiles;
  Ref<SoundSource> audioSourceFill1, audioSourceFill2;
  Prefab particleExplosionPrefab;
  SpritePtr spriteTileBgr;
  SpritePtr spriteLineGlow;             // set by the scene: the glow over a line the drop would complete
  std::vector<ObjectHandle> lineGlows;  // rows 0..9, then columns 0..9; shown only with the highlight
  Color colorTileHighlighted{1, 1, 1, 150 / 255.0f};
  Color colorTileNormal = Color::White();
  Ref<SpriteRenderer> spriteRenderShadow1, spriteRenderShadow2;

  // Building and resetting.
  void InitBoard(float expectedBoardHeight, const GameProgressGrid::Cells* initMatrix);
  void Reset();
  void UpdateSkin();

  // Cells and fit tests; indices off the board never fit and are never free.
  bool CheckTileIsEmpty(int i, int j) const;
  void SetTileSelected(Tile& tile, int i, int j);
  CellIndex GetTopLeftIndexOfBlock(const Block& block) const;
  bool CheckBlockCanFillInBoardWithIndex(const Block* block, CellIndex topLeftIndex) const;
  bool CheckMatrixCanFillInBoardWithIndex(const ShapeMatrix* matrix, CellIndex topLeftIndex) const;
  bool CheckBlockCanFillInBoard(const Block* block) const;
  bool CheckMatrixCanFillInBoard(const ShapeMatrix& matrix) const;
  bool CheckBlockIsValid(const Block* block, bool highlight);
  void HighlightForSelectedBlock(const Block& block);
  void ClearHighlightedTiles();

  // Places the piece where it stands and returns its points, 0 when it does not fit.
  int SetSelectedBlock(Block& block);
  // The same with the drop's index worked out once by the caller.
  int SetSelectedBlock(Block& block, CellIndex at);
  // The first tray piece in slot order that fits somewhere, or none.
  Ref<Block> CheckGameOver() const;

  // Line clearing: clears the full lines the piece spans and returns the line and bomb bonus.
  int CheckFillRowsAndColumns(const Block& block);
  int CheckFillRowsAndColumns(const Block& block, CellIndex at);
  void TileScaleToComplete(const ClearedTile& param);
  void PlayFillLineSoundWithNumLines(int numLines);

  // Bombs.
  Ref<Tile> RandomOneFilledTile();
  void Explose();
  void GameOverByBombExplode();

  FitRules::Occupancy Occupancy() const;
  // The filled cells as the rules see them: colour and bomb count.
  GridCells RuleCells() const;

 protected:
  void Start() override;

 private:
  void CreateLineGlows();
  void ShowLineGlows(const Block& block, CellIndex at);
  GameObject& CreateCell(const std::string& name, Vec3 position, float scale, const std::string& layer);
  void ClearTile(int i, int j, int distance, int lineLength);
  void StepBombCounter();
};

}  // namespace gridfall
