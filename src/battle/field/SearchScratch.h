#pragma once

#include <cstdint>
#include <vector>

#include "battle/field/ListStateTD.h"

namespace citadel {

// One search's working memory, kept by the path finder beside the graph instead of in its nodes and reused from
// search to search. A search never clears it: a node's entry counts only in the search whose stamp it carries, so
// starting a search costs nothing however large the graph, and a graph is never written by a search.
struct SearchScratch {
    struct Node {
        float scoreG = 0;
        float scoreH = 0;
        int parent = -1;  // ID of the node the search came from, -1 for none
        uint32_t stamp = 0;
        _ListStateTD listState = _ListStateTD::Unassigned;
    };
    // An open node as it was scored; a node scored again is pushed again and its older entries are skipped.
    // `rank` holds F above H as their bit patterns, which order as the values do since neither is ever negative,
    // so the heap compares two integers instead of two floats.
    struct OpenEntry {
        uint64_t rank;
        int node;
    };

    std::vector<Node> nodes;      // index = node ID
    std::vector<OpenEntry> open;  // a binary heap, the best entry first
    uint32_t stamp = 0;

    // Prepares a search over a graph of `nodeCount` nodes.
    void Begin(size_t nodeCount) {
        if (nodes.size() < nodeCount) nodes.resize(nodeCount);
        open.clear();
        if (++stamp != 0) return;
        for (Node& node : nodes) node.stamp = 0;  // the stamps went round: forget every earlier search
        stamp = 1;
    }
    bool Seen(const Node& node) const { return node.stamp == stamp; }
};

}  // namespace citadel
