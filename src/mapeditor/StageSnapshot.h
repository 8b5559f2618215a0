#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace mapeditor {

// What a save writes, gathered from the grid as plain values.
struct StageSnapshot {
  // A block of the grid, in the order blocks were created.
  struct Block {
    int index = 0;  // the stage file's "ID"; 0 until the save gives it one
    std::string key;
    std::string x;  // number texts of the position
    std::string y;
    int blockID = 0;
    int blockGroup = 0;
    int blockState = 0;
    int blockHP = 0;
    int blockEdge = 0;
    int blockLock = 0;
    std::string blockPlus;
    std::string blockItemPlus;
    int row = 0;
    int column = 0;
  };
  // A figure standing on a block, hidden or not.
  struct Figure {
    int plantID = 0;
    int boxID = 0;
  };
  // The main camera.
  struct Camera {
    double x = 0;
    double y = 0;
    double size = 0;  // orthographic half-height
  };

  std::vector<Block> blocks;
  std::unordered_map<std::string, Figure> figures;  // by the key of their block
  Camera camera;
};

}  // namespace mapeditor
