// Every creature kind and its table.
#pragma once

#include "creatures/bee.h"
#include "creatures/beetle.h"
#include "creatures/dragonfly.h"
#include "creatures/earwig.h"
#include "creatures/millipede.h"
#include "creatures/mosquito.h"
#include "creatures/spider.h"
#include "creatures/worm.h"
