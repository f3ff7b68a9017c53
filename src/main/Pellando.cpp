/*
 * Prints the given text and a line end to standard output through a private helper.
 */
#include "main/Pellando.h"

#include <iostream>
#include <memory>

void Pellando::HelloWorld(const char* text) {
    auto priv = std::make_unique<PellandoPriv>();
    priv->HelloWorldPriv(text);
}

void PellandoPriv::HelloWorldPriv(const char* text) { std::cout << text << std::endl; }
