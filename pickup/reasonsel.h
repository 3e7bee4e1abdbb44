// The pickup's reason selection without its window.
#pragma once
