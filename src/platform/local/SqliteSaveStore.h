#pragma once

#include <string>

#include "platform/SaveStore.h"
#include "platform/local/SqliteValueTable.h"

namespace citadel {

class SqliteDatabase;

// The save store on this machine: table save_values of the shared save database. Each row keeps the kind
// the value was saved as (int or bool) beside the number; loads convert between them (see SaveStore).
class SqliteSaveStore final : public SaveStore {
public:
    // Reads the whole table now; the database must outlive the store.
    explicit SqliteSaveStore(SqliteDatabase& database);

    bool HasKey(const std::string& key) const override;
    int LoadInt(const std::string& key) const override;
    bool LoadBool(const std::string& key) const override;
    void SaveInt(int value, const std::string& key) override;
    void SaveBool(bool value, const std::string& key) override;
    std::string SaveProblem() const override { return table.Problem(); }

protected:
    void BeginGroup() override { table.BeginGroup(); }
    void EndGroup() override { table.EndGroup(); }

private:
    SqliteValueTable table;
};

}  // namespace citadel
