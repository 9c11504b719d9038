// Qt, which the rules go without.
#include <QString>
