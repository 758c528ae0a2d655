/*
 * Keeps the counters of the numbered queue slots. Adding an item bumps the current slot's pending
 * and queued counts, and deleting removes the matching items from every slot. Processing turns the
 * counts into a percentage for each slot and an overall one.
 */
#include "engine/zgl_resources.h"

#include <algorithm>

namespace zgl {

bool resUseThreaded = false;
zglTResourceQueue resQueue[RES_QUEUE_SLOTS];
int32_t resQueueCurrent = 0;
int32_t resCompleted = 0;

void res_Init() {}

// Nothing in the system fills the queue and no worker runs it: processing only works out the
// percentages, which are 100 for every empty slot.
void res_Proc() {
  int32_t total = 0;
  for (zglTResourceQueue& slot : resQueue) {
    // Example: 4 queued and 1 pending gives (4 - 1) * 100 / 4 = 75. An empty slot counts as 100,
    // so 256 empty slots average to 100.
    slot.Completed = slot.Queued == 0 ? 100 : (slot.Queued - slot.Pending) * 100 / slot.Queued;
    total += slot.Completed;
  }
  resCompleted = total / RES_QUEUE_SLOTS;
}

void res_AddToQueue(uint8_t Type, void* Resource, const std::string& FileName) {
  zglTResourceItem item;
  item.Type = Type;
  item.Resource = Resource;
  item.FileName = FileName;
  res_AddToQueue(std::move(item));
}

void res_AddToQueue(zglTResourceItem Item) {
  zglTResourceQueue& slot = resQueue[resQueueCurrent];
  slot.Items.push_back(std::move(Item));
  ++slot.Pending;
  ++slot.Queued;
  slot.Completed = 0;
}

void res_DelItem(void* Resource) {
  for (zglTResourceQueue& slot : resQueue) {
    auto concerns = [Resource](const zglTResourceItem& item) { return item.Resource == Resource; };
    auto removed = std::erase_if(slot.Items, concerns);
    // Pending falls by at most its own value, so it never drops below zero.
    slot.Pending -= static_cast<int32_t>(std::min<size_t>(removed, slot.Pending));
  }
}

void res_Free() {
  for (zglTResourceQueue& slot : resQueue) slot = zglTResourceQueue{};
  resQueueCurrent = 0;
  resCompleted = 0;
}

}  // namespace zgl
