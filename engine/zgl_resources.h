#pragma once
// The resource queue for loading on a worker. It is inert: loaders hand work to it only while
// resUseThreaded is on, and nothing turns it on, so every load runs at once on the calling thread.
// The main loop still calls res_Proc on every pass.
#include <cstdint>
#include <string>
#include <vector>

namespace zgl {

constexpr uint8_t RES_TEXTURE = 1;
constexpr uint8_t RES_TEXTURE_FRAMESIZE = 2;
constexpr uint8_t RES_TEXTURE_MASK = 3;
constexpr uint8_t RES_TEXTURE_DELETE = 4;
constexpr uint8_t RES_FONT = 16;
constexpr uint8_t RES_FONT_DELETE = 17;
constexpr uint8_t RES_SOUND = 32;
constexpr uint8_t RES_SOUND_DELETE = 33;
constexpr uint8_t RES_ZIP_OPEN = 48;
constexpr uint8_t RES_ZIP_CLOSE = 49;

constexpr int32_t RES_QUEUE_SLOTS = 256;

// One queued piece of work: its kind, the resource it concerns and the file it names, with what
// the worker needs to finish a texture the way an immediate load would.
struct zglTResourceItem {
  uint8_t Type = 0;
  void* Resource = nullptr;
  std::string FileName;
  // Texture loads from memory: the reader's extension and a copy of the block from its read
  // position on (the caller may free its block as soon as the call returns).
  std::string Extension;
  std::vector<uint8_t> Memory;
  // Texture loads: the colour key and the creation flags.
  uint32_t TransparentColor = 0;
  uint32_t Flags = 0;
  // Frame grids: the frame size in pixels.
  uint16_t FrameWidth = 0;
  uint16_t FrameHeight = 0;
};

// One numbered slot of the queue.
struct zglTResourceQueue {
  std::vector<zglTResourceItem> Items;
  int32_t Pending = 0;    // items not yet processed
  int32_t Queued = 0;     // items ever queued since the slot was last empty
  int32_t Completed = 0;  // percentage of the slot done
};

extern bool resUseThreaded;  // off, and nothing turns it on
extern zglTResourceQueue resQueue[RES_QUEUE_SLOTS];
extern int32_t resQueueCurrent;  // the slot new items go to
extern int32_t resCompleted;     // overall percentage done

void res_Init();
// Processes the queue; with every slot empty it only sets resCompleted to 100.
void res_Proc();
void res_AddToQueue(uint8_t Type, void* Resource, const std::string& FileName);
void res_AddToQueue(zglTResourceItem Item);
// Removes every queued item that concerns Resource.
void res_DelItem(void* Resource);
// Empties every slot.
void res_Free();

}  // namespace zgl
