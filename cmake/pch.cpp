// Nothing: the target this belongs to exists to compile the precompiled Qt headers once.
