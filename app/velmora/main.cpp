// Placeholder until the terminal front end lands.
#include <iostream>
int main() {
  std::cout << "Velmora guide\n";
  return 0;
}
