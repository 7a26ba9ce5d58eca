#include "Verb.h"

// The verbs, in the order their files registered them. Apart from main, so
// that a fuzzing harness can run a verb without the program around it.
namespace {

std::vector<VerbInfo>& Table() {
    static std::vector<VerbInfo> table;
    return table;
}

} // namespace

void VerbTable::Add(const VerbInfo& verb) {
    Table().push_back(verb);
}

const std::vector<VerbInfo>& VerbTable::All() {
    return Table();
}

const VerbInfo* VerbTable::Find(const std::string& name) {
    for (const VerbInfo& v : Table())
        if (name == v.name)
            return &v;
    return nullptr;
}
