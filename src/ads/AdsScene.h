#pragma once
// The advertising's long-lived objects in the first scene: AdsManager and
// FallbackAdsManager, with the ids of ads/AdSettings.h as their settings.

namespace quillrow {

class Node;
class World;

void BuildAdManagers(World& world, Node& managers);

}  // namespace quillrow
