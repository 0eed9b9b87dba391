// velmora-dbbuild SQLFILE... OUTDB
//
// Runs the SQL files, in the order given, into a new database file and puts it
// at OUTDB; all files run in one transaction, so they hold no BEGIN or COMMIT
// of their own. On the first failing statement it prints "FILE:LINE: message",
// leaves OUTDB as it was and exits with status 1.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "FreshDatabase.h"
#include "SqlScript.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: velmora-dbbuild SQLFILE... OUTDB\n";
    return 2;
  }
  FreshDatabase database(argv[argc - 1]);
  if (!database.db()) {
    std::cerr << "velmora-dbbuild: " << database.error() << "\n";
    return 1;
  }
  for (int i = 1; i < argc - 1; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "velmora-dbbuild: cannot read " << argv[i] << "\n";
      return 1;
    }
    std::ostringstream sql;
    sql << in.rdbuf();
    if (auto error = runSqlScript(database.db(), sql.str(), argv[i])) {
      std::cerr << "velmora-dbbuild: " << *error << "\n";
      return 1;
    }
  }
  if (!database.commit()) {
    std::cerr << "velmora-dbbuild: " << database.error() << "\n";
    return 1;
  }
  return 0;
}
