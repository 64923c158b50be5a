// The record classes as a .NET program declares them, and a driver that writes and checks record files
// with BinaryFormatter, so that our writer and reader can be compared with the standard implementation.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public class GameData {
  public bool isRated; public bool isAdvertising = true;
  public int bestScored; public int bestScoredBomb; public int bestScoredHard; public int bestScoredTumble;
  public int numMagicHat = 3; public bool isDayMode; public int currentSkinIndex;
  public bool isSoundOff; public bool isMusicOff;
  public static GameData sharedGameData;  // static fields are not written
}
[Serializable] public class TileData { public int shapeColorName; public int bombCount; }
[Serializable] public class BlockData { public int[,] matrix; public int blockColor; }
[Serializable] public class GameProgressGrid {
  public TileData[,] matrix; public BlockData[] blockList; public int pointsScored; public int bombGenerateCount;
}
[Serializable] public class GameProgressTumble {
  public TileData[,] matrix; public int currentBlockID; public int currentGridX; public int currentGridY;
  public int nextBlockID; public int pointsScored; public int rowsCleared;
}
[Serializable] public class ProgressData {
  public GameProgressGrid progressClassic; public GameProgressGrid progressBomb; public GameProgressGrid progressHard;
  public GameProgressTumble progressTumble;
  public static ProgressData sharedProgressData;
}

// The same cases as the C++ conformance test builds, pattern for pattern.
static class Cases {
  public static int[][,] CommonShapes() {
    return new int[][,] { new int[1, 1] {{1}}, new int[2, 3] {{1, 0, 1}, {1, 1, 1}}, new int[1, 5] {{1, 1, 1, 1, 1}},
                          new int[3, 3] {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}} };
  }
  static TileData PatternTile(int seed, int a, int b) {
    if ((a * 7 + b * 3 + seed) % 5 == 0) return null;
    return new TileData { shapeColorName = (a + 2 * b + seed) % 7, bombCount = seed % 3 == 2 ? (a * b) % 10 : 0 };
  }
  public static GameProgressGrid Grid(int seed, bool full, int[][,] shapes) {
    var save = new GameProgressGrid { matrix = new TileData[10, 10] };
    for (int column = 0; column < 10; ++column)
      for (int row = 0; row < 10; ++row)
        save.matrix[column, row] = full ? new TileData { shapeColorName = (column + row + seed) % 7,
                                                         bombCount = seed % 3 == 2 ? (column * row) % 10 : 0 }
                                        : PatternTile(seed, column, row);
    save.blockList = new BlockData[] { new BlockData { matrix = shapes[seed % 4], blockColor = seed % 7 },
                                       new BlockData { matrix = shapes[(seed + 1) % 4], blockColor = (seed + 1) % 7 },
                                       new BlockData { matrix = shapes[seed % 4], blockColor = (seed + 2) % 7 } };
    save.pointsScored = 1000 * seed + 37;
    save.bombGenerateCount = seed % 5;
    return save;
  }
  public static GameProgressTumble Tumble(int seed, bool full) {
    var save = new GameProgressTumble { matrix = new TileData[21, 10] };
    for (int row = 0; row < 21; ++row)
      for (int column = 0; column < 10; ++column) {
        TileData tile = full ? new TileData { shapeColorName = (row + column + seed) % 7 } : PatternTile(seed, row, column);
        if (tile != null) tile.bombCount = 0;
        if (full || row >= 11) save.matrix[row, column] = tile;
      }
    save.currentBlockID = seed % 7; save.currentGridX = 4; save.currentGridY = 1;
    save.nextBlockID = (seed + 3) % 7; save.pointsScored = 40 * seed; save.rowsCleared = seed;
    return save;
  }
  static ProgressData ClassicExample() {
    var shapes = CommonShapes();
    var save = new GameProgressGrid { matrix = new TileData[10, 10], pointsScored = 77 };
    save.matrix[0, 0] = new TileData { shapeColorName = 2 };
    save.matrix[1, 1] = new TileData { shapeColorName = 3, bombCount = 5 };
    save.blockList = new BlockData[] { new BlockData { matrix = shapes[1], blockColor = 1 },
                                       new BlockData { matrix = shapes[1], blockColor = 2 },
                                       new BlockData { matrix = shapes[0], blockColor = 4 } };
    return new ProgressData { progressClassic = save };
  }
  static ProgressData Modes(bool full, int firstSeed) {
    var shapes = CommonShapes();
    return new ProgressData { progressClassic = Grid(firstSeed, full, shapes), progressBomb = Grid(firstSeed + 1, full, shapes),
                              progressHard = Grid(firstSeed + 2, full, shapes), progressTumble = Tumble(firstSeed + 3, full) };
  }
  // Trays with empty slots: a run of two, a single null, and a long run; the well empty.
  static ProgressData TrayNulls() {
    var shapes = CommonShapes();
    var record = new ProgressData { progressClassic = Grid(1, false, shapes), progressBomb = Grid(2, false, shapes),
                                    progressHard = Grid(3, false, shapes),
                                    progressTumble = new GameProgressTumble { matrix = new TileData[21, 10] } };
    var classic = record.progressClassic.blockList;
    record.progressClassic.blockList = new BlockData[] { classic[0], null, null };
    var bomb = record.progressBomb.blockList;
    record.progressBomb.blockList = new BlockData[] { null, bomb[0], bomb[1] };
    var hard = record.progressHard.blockList;
    record.progressHard.blockList = new BlockData[300];
    record.progressHard.blockList[0] = hard[0];
    record.progressHard.blockList[299] = hard[2];
    return record;
  }
  static ProgressData OddShapes() {
    var big = new int[10, 10];
    for (int x = 0; x < 10; ++x) big[x, 9 - x] = x - 5;
    var save = new GameProgressGrid { matrix = new TileData[10, 10], pointsScored = int.MaxValue };
    save.blockList = new BlockData[] { new BlockData { matrix = big, blockColor = 6 },
                                       new BlockData { matrix = new int[1, 10], blockColor = int.MinValue },
                                       new BlockData { matrix = new int[10, 1], blockColor = -1 } };
    save.matrix[9, 9] = new TileData { shapeColorName = int.MaxValue, bombCount = -3 };
    return new ProgressData { progressHard = save };
  }

  public static object Make(string name) {
    switch (name) {
      case "GameDataFresh": return new GameData();
      case "GameDataCustom":
        return new GameData { isRated = true, isAdvertising = false, bestScored = 12345, bestScoredBomb = -7,
                              bestScoredHard = int.MaxValue, bestScoredTumble = int.MinValue, numMagicHat = 0,
                              isDayMode = true, currentSkinIndex = 2, isSoundOff = true, isMusicOff = true };
      case "ProgressEmpty": return new ProgressData();
      case "ProgressClassicExample": return ClassicExample();
      case "ProgressAllModes": return Modes(false, 1);
      case "ProgressFull": return Modes(true, 5);
      case "ProgressSharedSave": { var record = ClassicExample(); record.progressHard = record.progressClassic; return record; }
      case "ProgressSharedSaveApart": {
        var record = ClassicExample();
        record.progressBomb = Grid(2, false, CommonShapes());
        record.progressHard = record.progressClassic;
        record.progressTumble = Tumble(4, false);
        return record;
      }
      case "ProgressTrayNulls": return TrayNulls();
      case "ProgressOddShapes": return OddShapes();
    }
    throw new ArgumentException("unknown case " + name);
  }

  // The graph without the empty tray slots, as the game itself would read it.
  public static object Compact(object record) {
    var progress = record as ProgressData;
    if (progress == null) return record;
    foreach (var save in new[] { progress.progressClassic, progress.progressBomb, progress.progressHard }) {
      if (save == null) continue;
      save.blockList = Array.FindAll(save.blockList, block => block != null);
    }
    return record;
  }
}

class ReferenceIdentity : IEqualityComparer<object> {
  public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
  public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

// Compares two graphs by value and by sharing: objects shared in one are shared the same way in the other.
class GraphComparer {
  readonly Dictionary<object, object> expectedToActual = new Dictionary<object, object>(new ReferenceIdentity());
  readonly Dictionary<object, object> actualToExpected = new Dictionary<object, object>(new ReferenceIdentity());

  public bool Same(object expected, object actual, string path) {
    if (expected == null || actual == null) return Report(expected == null && actual == null, path, "null on one side");
    if (expected.GetType() != actual.GetType()) return Report(false, path, "type " + actual.GetType());
    if (expected.GetType().IsPrimitive) return Report(expected.Equals(actual), path, actual + " for " + expected);
    object known;
    if (expectedToActual.TryGetValue(expected, out known)) return Report(ReferenceEquals(known, actual), path, "not shared");
    if (actualToExpected.ContainsKey(actual)) return Report(false, path, "shared where it should not be");
    expectedToActual[expected] = actual;
    actualToExpected[actual] = expected;
    var array = expected as Array;
    if (array != null) return SameArray(array, (Array)actual, path);
    bool same = true;
    foreach (var field in expected.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
      same &= Same(field.GetValue(expected), field.GetValue(actual), path + "." + field.Name);
    return same;
  }

  bool SameArray(Array expected, Array actual, string path) {
    if (expected.Rank != actual.Rank) return Report(false, path, "rank");
    for (int d = 0; d < expected.Rank; ++d)
      if (expected.GetLength(d) != actual.GetLength(d)) return Report(false, path, "length of dimension " + d);
    var e = expected.GetEnumerator();
    var a = actual.GetEnumerator();
    bool same = true;
    for (int i = 0; e.MoveNext() && a.MoveNext(); ++i) same &= Same(e.Current, a.Current, path + "[" + i + "]");
    return same;
  }

  static bool Report(bool same, string path, string what) {
    if (!same) Console.Error.WriteLine("differs at " + path + ": " + what);
    return same;
  }
}

static class Driver {
  const string ExpectedAssembly = "PuzzleGameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  static int Main(string[] args) {
    if (typeof(GameData).Assembly.FullName != ExpectedAssembly) {
      Console.Error.WriteLine("assembly is " + typeof(GameData).Assembly.FullName + ", expected " + ExpectedAssembly);
      return 3;
    }
    if (args.Length >= 3 && args[0] == "write") {
      object record = Cases.Make(args[1]);
      if (args.Length > 3 && args[3] == "--compact") record = Cases.Compact(record);
      using (var file = File.Create(args[2])) new BinaryFormatter().Serialize(file, record);
      return 0;
    }
    if (args.Length == 3 && args[0] == "check") {
      object read;
      using (var file = File.OpenRead(args[2])) read = new BinaryFormatter().Deserialize(file);
      return new GraphComparer().Same(Cases.Compact(Cases.Make(args[1])), read, args[1]) ? 0 : 1;
    }
    Console.Error.WriteLine("usage: PuzzleGameLogic.exe write CASE FILE [--compact] | check CASE FILE");
    return 2;
  }
}
