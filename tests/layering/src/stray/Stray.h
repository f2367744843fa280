#pragma once
// A folder that the list of layers does not name.
