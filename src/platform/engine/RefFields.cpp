/*
 * Runs a component's Fields() with a visitor whose RefField passes on the handle itself, so the
 * callback can rewrite it in place.
 */
#include "platform/engine/RefFields.h"

namespace citadel {
namespace {

class RefFieldWalker final : public FieldVisitor {
public:
    explicit RefFieldWalker(const std::function<void(RefBase&)>& visit) : visit(visit) {}
    using FieldVisitor::Field;
    void RefField(const char*, RefBase& ref, RefTypeCheck) override { visit(ref); }

private:
    // Not a copy, so the callback must outlive the walker.
    const std::function<void(RefBase&)>& visit;
};

}  // namespace

void VisitRefFields(Component& component, const std::function<void(RefBase&)>& visit) {
    RefFieldWalker walker(visit);
    component.Fields(walker);
}

}  // namespace citadel
