// Recording a parameter take into the recorded events: what the parameter had inside the take's
// beat range is replaced by the take's changes and its slot values at the range's start.
#pragma once

#include <span>
#include <vector>

#include "state/GlobalState.h"

// How two events' times compare: less, equal, or greater (also when either is not a number).
enum class TimeOrder { Less, Equal, Greater };
TimeOrder compareEventTime(const ParamEvent& a, const ParamEvent& b);

// Stable merge sort by compareEventTime: runs merged pairwise from the front until one is left;
// a merge takes the left event unless it compares greater, so equal times keep their order.
std::vector<ParamEvent> sortEventsByTime(std::vector<ParamEvent> events);

// Ends the take: prints its changes as one line, drops the recorded events of the take's name in
// [start, end), adds the change events and the eight slot events at the start, and keeps the
// events sorted. Slot numbers and times are not checked here: playback refuses a slot outside 0..7.
void recordEvent();
// Replaces the slot events (flag set) of the take's name at the range's start by the eight
// current slot values.
void snapshotSlots();
